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
    auto lines = textfile::readLines(path);
    existed_ = lines.has_value();
    if (lines) lines_ = *lines;
    return existed_;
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
        lines_ << (u'[' + section.toString() + u']') << line;
        return;
    }
    const int k = keyLine(h, key);
    if (k >= 0) {
        lines_[k] = line;
        return;
    }
    // After the section's last non-blank line.
    int at = sectionEnd(h);
    while (at > h + 1 && lines_[at - 1].trimmed().isEmpty()) --at;
    lines_.insert(at, line);
}

void IniFile::removeKey(QStringView section, QStringView key) {
    const int h = sectionLine(section);
    if (h < 0) return;
    const int k = keyLine(h, key);
    if (k >= 0) lines_.removeAt(k);
}

void IniFile::removeSection(QStringView section) {
    const int h = sectionLine(section);
    if (h < 0) return;
    const int end = sectionEnd(h);
    lines_.erase(lines_.begin() + h, lines_.begin() + end);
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

bool IniFile::saveAs(const QString& path, QString* reason) const {
    if (path.isEmpty()) return false;
    return textfile::writeAtomic(path, textfile::joinCrLf(lines_), reason);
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
