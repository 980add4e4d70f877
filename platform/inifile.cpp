#include "inifile.h"

#include "textfile.h"

#include <QFile>
#include <QHash>

#include <list>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace vx::ini {

namespace {

bool sameName(QStringView a, QStringView b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// "[name]" -> name; nullopt when the line is not a section header.
std::optional<QStringView> headerName(QStringView line) {
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line; nullopt for lines without "=" and comments.
std::optional<QStringView> lineKey(QStringView line) {
    const QStringView t = line.trimmed();
    if (t.startsWith(u';')) return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    return line.left(eq).trimmed();
}

QString lineValue(QStringView line) {
    const qsizetype eq = line.indexOf(u'=');
    QStringView v = line.mid(eq + 1).trimmed();
    // A value in matching double or single quotes loses them.
    if (v.size() >= 2 && ((v.front() == u'"' && v.back() == u'"') || (v.front() == u'\'' && v.back() == u'\'')))
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

QString cut(QString v, int size) {
    if (size <= 0) return QString();
    if (v.size() > size - 1) v.truncate(size - 1);
    return v;
}

// A file written through this module is read again at its next shared lookup.
void forgetShared(const QString& path);

QString trimmedDefault(const QString& def) {
    QString d = def;
    while (!d.isEmpty() && d.back().isSpace()) d.chop(1);
    return d;
}

} // namespace

bool IniFile::load(const QString& path) {
    path_ = path;
    lines_.clear();
    raw_.clear();
    ends_.clear();
    newline_ = "\r\n";
    utf8_ = true;
    changed_ = false;
    text_ = true;
    refused_.clear();
    loaded_.clear();
    const auto bytes = textfile::readBytes(path);
    existed_ = bytes.has_value();
    if (!bytes) return false;
    loaded_ = *bytes;

    // A UTF-16 file is taken as its UTF-8 twin: a write makes it one.
    bool valid = true;
    const std::optional<QByteArray> utf16 = textfile::utf16AsUtf8(*bytes, &valid);
    const QByteArray& b = utf16 ? *utf16 : *bytes;
    // Text never holds a NUL character: such a file is something else
    // (another encoding without its mark, a binary file).
    if (!valid || b.contains('\0')) {
        text_ = false;
        return true;
    }

    // The whole file decides the encoding (its UTF-8 mark aside); each line
    // keeps its own bytes.
    const int mark = textfile::utf8MarkLength(b);
    utf8_ = utf16 || textfile::isUtf8(b.mid(mark));
    const qsizetype n = b.size();
    qsizetype start = 0;
    auto add = [&](qsizetype end, qsizetype endLength) {
        QByteArray raw = b.mid(start, end - start);
        const QByteArray shown = lines_.isEmpty() ? raw.mid(mark) : raw;
        lines_ << (utf8_ ? QString::fromUtf8(shown) : textfile::decodeWindows1252(shown));
        raw_ << raw;
        ends_ << b.mid(end, endLength);
        if (endLength > 0 && ends_.size() == 1) newline_ = ends_.back();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = b[i];
        if (c != '\r' && c != '\n') continue;
        const qsizetype len = (c == '\r' && i + 1 < n && b[i + 1] == '\n') ? 2 : 1;
        add(i, len);
        i += len - 1;
        start = i + 1;
    }
    if (start < n) add(n, 0);
    return true;
}

QByteArray IniFile::encode(const QString& text) {
    if (!utf8_) {
        if (auto cp = textfile::encodeWindows1252(text)) return *cp;
        toUtf8();
    }
    return text.toUtf8();
}

void IniFile::toUtf8() {
    utf8_ = true;
    changed_ = true;
    for (int i = 0; i < raw_.size(); ++i) {
        // A line already in UTF-8 (a file that mixes the two) keeps its
        // bytes and reads as what they say; the others are written anew.
        if (textfile::isUtf8(raw_[i])) lines_[i] = QString::fromUtf8(raw_[i]);
        else raw_[i] = lines_[i].toUtf8();
    }
}

void IniFile::setLine(int i, const QString& text) {
    QByteArray raw = encode(text);   // first: it may write every line anew in UTF-8
    lines_[i] = text;
    raw_[i] = std::move(raw);
    changed_ = true;
}

void IniFile::insertLine(int i, const QString& text) {
    // A last line without an end gets one before a line follows it.
    if (i == lines_.size() && i > 0 && ends_[i - 1].isEmpty()) ends_[i - 1] = newline_;
    QByteArray raw = encode(text);   // first: it may write every line anew in UTF-8
    lines_.insert(i, text);
    raw_.insert(i, std::move(raw));
    ends_.insert(i, newline_);
    changed_ = true;
}

void IniFile::removeLines(int from, int to) {
    if (from >= to) return;
    lines_.erase(lines_.begin() + from, lines_.begin() + to);
    raw_.erase(raw_.begin() + from, raw_.begin() + to);
    ends_.erase(ends_.begin() + from, ends_.begin() + to);
    changed_ = true;
}

int IniFile::sectionLine(QStringView section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        auto h = headerName(lines_[i]);
        if (h && sameName(*h, section)) return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const {
    int i = header + 1;
    while (i < lines_.size() && !headerName(lines_[i])) ++i;
    return i;
}

int IniFile::keyLine(int header, QStringView key) const {
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        auto k = lineKey(lines_[i]);
        if (k && sameName(*k, key)) return i;
    }
    return -1;
}

std::optional<QString> IniFile::find(QStringView section, QStringView key) const {
    const int h = sectionLine(section);
    if (h < 0) return std::nullopt;
    const int k = keyLine(h, key);
    if (k < 0) return std::nullopt;
    return lineValue(lines_[k]);
}

bool IniFile::hasSection(QStringView section) const { return sectionLine(section) >= 0; }

QString IniFile::read(QStringView section, QStringView key, const QString& def, int size) const {
    auto v = find(section, key);
    return cut(v ? *v : trimmedDefault(def), size);
}

// The text written after "=": the value itself, or the value in double
// quotes when it would not read back as itself (blanks at its ends, a pair
// of quotes around it), so that every value written reads back unchanged.
static QString storedValue(const QString& value) {
    if (lineValue(QString(u'=' + value)) == value) return value;
    return u'"' + value + u'"';
}

bool IniFile::write(QStringView section, QStringView key, const QString& value) {
    auto breaks = [](QStringView t) { return t.contains(u'\r') || t.contains(u'\n'); };
    if (breaks(section) || breaks(key) || breaks(value)) {
        if (refused_.isEmpty()) refused_ = u'[' + section.toString() + QStringLiteral("] ") + key.toString();
        return false;
    }
    const QString line = key.toString() + u'=' + storedValue(value);
    const int h = sectionLine(section);
    if (h < 0) {
        insertLine(int(lines_.size()), u'[' + section.toString() + u']');
        insertLine(int(lines_.size()), line);
        return true;
    }
    const int k = keyLine(h, key);
    if (k >= 0) {
        // The value already stored: the line keeps its bytes.
        if (lineValue(lines_[k]) == lineValue(line)) return true;
        setLine(k, line);
        return true;
    }
    // After the section's last non-blank line.
    int at = sectionEnd(h);
    while (at > h + 1 && lines_[at - 1].trimmed().isEmpty()) --at;
    insertLine(at, line);
    return true;
}

void IniFile::removeKey(QStringView section, QStringView key) {
    const int h = sectionLine(section);
    if (h < 0) return;
    const int k = keyLine(h, key);
    if (k >= 0) removeLines(k, k + 1);
}

void IniFile::removeSection(QStringView section) {
    const int h = sectionLine(section);
    if (h < 0) return;
    removeLines(h, sectionEnd(h));
}

QStringList IniFile::sectionNames() const {
    QStringList out;
    for (const QString& l : lines_)
        if (auto h = headerName(l)) out << h->toString();
    return out;
}

QStringList IniFile::keyNames(QStringView section) const {
    QStringList out;
    const int h = sectionLine(section);
    if (h < 0) return out;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (auto k = lineKey(lines_[i])) out << k->toString();
    return out;
}

QByteArray IniFile::bytes() const {
    if (existed_ && !changed_) return loaded_;
    QByteArray out;
    for (int i = 0; i < raw_.size(); ++i) {
        out += raw_[i];
        out += ends_[i];
    }
    return out;
}

bool IniFile::saveAs(const QString& path, QString* reason) const {
    if (path.isEmpty()) return false;
    // A value that would split its line: nothing is written.
    if (!refused_.isEmpty()) {
        if (reason) *reason = textfile::failureWords(textfile::Failure::LineBreak) + u' ' + refused_;
        return false;
    }
    // A file that is no text is not replaced by what was read of it (nothing).
    if (!text_ && path == path_) {
        if (reason) *reason = textfile::failureWords(textfile::Failure::NotText);
        return false;
    }
    // Nothing changed: the file stays as it is.
    if (path == path_ && existed_ && !changed_) return true;
    const bool ok = textfile::writeAtomicBytes(path, bytes(), reason);
    forgetShared(path);
    return ok;
}

namespace {

// A name as lookups compare it: blanks at both ends removed, case folded.
QString folded(QStringView name) { return name.trimmed().toString().toCaseFolded(); }

// What identifies one state of a file on disk; `exists` false for a file
// that cannot be found.
struct Stamp {
    bool exists = false;
    qint64 size = 0, mtime = 0, ctime = 0;
    quint64 inode = 0, device = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path) {
    Stamp st;
    struct stat sb {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &sb) != 0) return st;
    st.exists = true;
    st.size = qint64(sb.st_size);
    st.mtime = qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
    st.ctime = qint64(sb.st_ctim.tv_sec) * 1000000000 + sb.st_ctim.tv_nsec;
    st.inode = quint64(sb.st_ino);
    st.device = quint64(sb.st_dev);
    return st;
}

// A file's values indexed by section and key (folded names), the first
// matching section and key winning, as IniFile::find finds them.
struct Index {
    Stamp stamp;
    QHash<QString, QHash<QString, QString>> values;
};

std::shared_ptr<const Index> indexFile(const QString& path, const Stamp& stamp) {
    auto idx = std::make_shared<Index>();
    idx->stamp = stamp;
    const IniFile f(path);
    QHash<QString, QString>* section = nullptr;   // null: before any section, or a repeated one
    for (const QString& line : f.lines()) {
        if (auto h = headerName(line)) {
            const QString name = folded(*h);
            section = idx->values.contains(name) ? nullptr : &idx->values[name];
            continue;
        }
        if (!section) continue;
        auto k = lineKey(line);
        if (!k) continue;
        const QString key = folded(*k);
        if (!section->contains(key)) section->insert(key, lineValue(line));
    }
    return idx;
}

// The files read lately, most recent first; a few are kept (the language
// files of the three languages and a little more).
struct SharedFiles {
    std::mutex lock;
    std::list<std::pair<QString, std::shared_ptr<const Index>>> files;
    static constexpr std::size_t kKept = 8;
};
SharedFiles& sharedFiles() {
    static SharedFiles s;
    return s;
}

std::shared_ptr<const Index> sharedIndex(const QString& path) {
    const Stamp now = stampOf(path);
    SharedFiles& s = sharedFiles();
    {
        std::lock_guard<std::mutex> g(s.lock);
        for (auto it = s.files.begin(); it != s.files.end(); ++it) {
            if (it->first != path) continue;
            if (it->second->stamp == now) {
                s.files.splice(s.files.begin(), s.files, it);
                return it->second;
            }
            s.files.erase(it);
            break;
        }
    }
    // Read outside the lock: another thread may read the same file meanwhile;
    // either reading is the file as it stands.
    std::shared_ptr<const Index> idx = indexFile(path, now);
    std::lock_guard<std::mutex> g(s.lock);
    for (auto it = s.files.begin(); it != s.files.end(); ++it)
        if (it->first == path) {
            s.files.erase(it);
            break;
        }
    s.files.emplace_front(path, idx);
    if (s.files.size() > SharedFiles::kKept) s.files.pop_back();
    return idx;
}

void forgetShared(const QString& path) {
    SharedFiles& s = sharedFiles();
    std::lock_guard<std::mutex> g(s.lock);
    for (auto it = s.files.begin(); it != s.files.end(); ++it)
        if (it->first == path) {
            s.files.erase(it);
            return;
        }
}

} // namespace

std::optional<QString> findShared(const QString& file, QStringView section, QStringView key) {
    const std::shared_ptr<const Index> idx = sharedIndex(file);
    const auto sec = idx->values.constFind(folded(section));
    if (sec == idx->values.constEnd()) return std::nullopt;
    const auto v = sec->constFind(folded(key));
    if (v == sec->constEnd()) return std::nullopt;
    return *v;
}

QString readShared(const QString& file, QStringView section, QStringView key, const QString& def, int size) {
    const auto v = findShared(file, section, key);
    return cut(v ? *v : trimmedDefault(def), size);
}

QString read(const QString& file, QStringView section, QStringView key, const QString& def, int size) {
    IniFile f(file);
    return f.read(section, key, def, size);
}

bool write(const QString& file, QStringView section, QStringView key, const QString& value, QString* reason) {
    IniFile f(file);
    (void)f.write(section, key, value);
    return f.save(reason);
}

} // namespace vx::ini
