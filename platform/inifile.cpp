#include "inifile.h"

#include "textfile.h"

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
    const auto bytes = textfile::readBytes(path);
    existed_ = bytes.has_value();
    if (!bytes) return false;

    // The whole file decides the encoding; each line keeps its own bytes.
    utf8_ = textfile::isUtf8(*bytes);
    const QByteArray& b = *bytes;
    const qsizetype n = b.size();
    qsizetype start = 0;
    auto add = [&](qsizetype end, qsizetype endLength) {
        QByteArray raw = b.mid(start, end - start);
        QString text = utf8_ ? QString::fromUtf8(raw) : textfile::decodeWindows1252(raw);
        if (lines_.isEmpty() && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        lines_ << text;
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

QByteArray IniFile::encode(const QString& text) const {
    if (!utf8_) {
        if (auto cp = textfile::encodeWindows1252(text)) return *cp;
    }
    return text.toUtf8();
}

void IniFile::setLine(int i, const QString& text) {
    lines_[i] = text;
    raw_[i] = encode(text);
    changed_ = true;
}

void IniFile::insertLine(int i, const QString& text) {
    // A last line without an end gets one before a line follows it.
    if (i == lines_.size() && i > 0 && ends_[i - 1].isEmpty()) ends_[i - 1] = newline_;
    lines_.insert(i, text);
    raw_.insert(i, encode(text));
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

void IniFile::write(QStringView section, QStringView key, const QString& value) {
    const QString line = key.toString() + u'=' + value;
    const int h = sectionLine(section);
    if (h < 0) {
        insertLine(int(lines_.size()), u'[' + section.toString() + u']');
        insertLine(int(lines_.size()), line);
        return;
    }
    const int k = keyLine(h, key);
    if (k >= 0) {
        // The value already stored: the line keeps its bytes.
        if (lineValue(lines_[k]) == lineValue(line)) return;
        setLine(k, line);
        return;
    }
    // After the section's last non-blank line.
    int at = sectionEnd(h);
    while (at > h + 1 && lines_[at - 1].trimmed().isEmpty()) --at;
    insertLine(at, line);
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
    QByteArray out;
    for (int i = 0; i < raw_.size(); ++i) {
        out += raw_[i];
        out += ends_[i];
    }
    return out;
}

bool IniFile::saveAs(const QString& path, QString* reason) const {
    if (path.isEmpty()) return false;
    // Nothing changed: the file stays as it is.
    if (path == path_ && existed_ && !changed_) return true;
    return textfile::writeAtomicBytes(path, bytes(), reason);
}

QString read(const QString& file, QStringView section, QStringView key, const QString& def, int size) {
    IniFile f(file);
    return f.read(section, key, def, size);
}

bool write(const QString& file, QStringView section, QStringView key, const QString& value, QString* reason) {
    IniFile f(file);
    f.write(section, key, value);
    return f.save(reason);
}

} // namespace vx::ini
