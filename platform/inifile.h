#pragma once
// Profile-string files (settings, tables, projects, language files): our own
// reader and writer with the semantics of the classic profile-string calls.
//  - section and key names compare without regard to case and surrounding blanks;
//  - a missing file, section or key gives the caller's default (its trailing
//    blanks removed, so a default of one blank gives empty text);
//  - a value is cut to the caller's buffer size less one;
//  - the first matching section and key win;
//  - a write replaces the key's line in place, or appends the key at the end
//    of its section, or appends the section at the end of the file (creating it);
//  - a value is read trimmed, without one pair of matching double or single
//    quotes around it; a write puts a value that would not read back as
//    itself (blanks at its ends, quotes around it) in double quotes, and
//    any other value as it stands;
//  - a write touches the bytes of its own line only: every other line keeps
//    its bytes and its line end, and writing the value a key already holds
//    changes nothing. A new line takes the file's encoding (UTF-8, or
//    Windows-1252 for a file read as such) and line end;
//  - a file with a byte-order mark is read in its encoding (UTF-8, UTF-16
//    little or big endian); a UTF-16 file is written back as UTF-8;
//  - a Windows-1252 file that is given a text with no byte in that encoding
//    is written whole in UTF-8 (its lines that are already valid UTF-8
//    keep their bytes), so that every value reads back as itself;
//  - a file that cannot be read as text (NUL characters, a UTF-16 mark
//    followed by no UTF-16 text) reads as empty and is never written over;
//  - a name or value holding a line break is not written: it would read
//    back as two lines. The save that follows fails and names the key.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vx::ini {

constexpr int kDefaultSize = 128;
// The size that reads a value whole, whatever its length: paths and names
// (a cut path names another file), and every value of the program's own
// settings, tables and projects.
constexpr int kWhole = 0x7fffffff;

// One file held in memory. Reads see the content as loaded plus the writes made
// through this object; save() writes it back (atomic replace), and does
// nothing when no write changed the file.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) { load(path); }

    // Loads the file; a missing file gives an empty document (returns false).
    bool load(const QString& path);
    const QString& path() const { return path_; }
    bool existed() const { return existed_; }
    // False for a file that exists but cannot be read as text.
    bool isText() const { return text_; }

    // The value of the key, cut to size-1 characters, or the default.
    QString read(QStringView section, QStringView key, const QString& def = QString(), int size = kDefaultSize) const;
    // The raw value when the key is present (no default, no cut).
    std::optional<QString> find(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;

    // Sets the key's value in memory (see the header comment for placement).
    // False, and nothing written, for a name or value holding a line break.
    bool write(QStringView section, QStringView key, const QString& value);
    void removeKey(QStringView section, QStringView key);
    void removeSection(QStringView section);

    // Names in file order.
    QStringList sectionNames() const;
    QStringList keyNames(QStringView section) const;

    // Writes the document to its path (or to another path). False on failure;
    // `reason` then receives the system's reason, or why the document may
    // not be written (a file that is no text, a refused line break).
    bool save(QString* reason = nullptr) const { return saveAs(path_, reason); }
    bool saveAs(const QString& path, QString* reason = nullptr) const;
    // The bytes save() writes: those of the file as loaded while no write
    // changed it (a UTF-16 file, a file that is no text, included).
    QByteArray bytes() const;

    const QStringList& lines() const { return lines_; }

private:
    // index of the "[section]" line, -1 when absent
    int sectionLine(QStringView section) const;
    // index one past the last line of the section starting at `header`
    int sectionEnd(int header) const;
    int keyLine(int header, QStringView key) const;
    // Line i becomes `text` (its bytes encoded anew, its line end kept).
    void setLine(int i, const QString& text);
    // A new line inserted before line i (at the end when i is the count).
    void insertLine(int i, const QString& text);
    void removeLines(int from, int to);
    QByteArray encode(const QString& text);
    // The whole document in UTF-8 from now on.
    void toUtf8();

    QString path_;
    QStringList lines_;          // the lines as text
    QList<QByteArray> raw_;      // each line's bytes as read or written, without its end
    QByteArray loaded_;          // the file's bytes as loaded
    QList<QByteArray> ends_;     // each line's end ("\r\n", "\r", "\n", or none for a last line)
    QByteArray newline_ = "\r\n"; // line end of new lines: the file's first
    bool utf8_ = true;           // the file was read as UTF-8 (else Windows-1252)
    bool existed_ = false;
    bool changed_ = false;
    bool text_ = true;           // false: the file is no text; it is never written over
    QString refused_;            // the first key whose write was refused ("[section] key")
};

// Files read often (the language files: every text of the program is a
// lookup): each is read and indexed once and shared, and read again only when
// it changed on disk (its size, times or identity; a save by this module or
// by the user's editor) or is written through this module. Lookups have the
// semantics of IniFile::read. Safe from any thread.
QString readShared(const QString& file, QStringView section, QStringView key, const QString& def = QString(),
                   int size = kDefaultSize);
// Whether `key` is present in `section` of the shared reading of `file`
// (nullopt when not), its raw value otherwise (no default, no cut).
std::optional<QString> findShared(const QString& file, QStringView section, QStringView key);

// One-call forms, reading or writing the file on each call.
QString read(const QString& file, QStringView section, QStringView key, const QString& def = QString(), int size = kDefaultSize);
// A write that changes nothing leaves the file untouched. False when the file
// cannot be written (`reason` receives the system's reason).
bool write(const QString& file, QStringView section, QStringView key, const QString& value, QString* reason = nullptr);

} // namespace vx::ini
