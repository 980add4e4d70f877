// probe: the 3D scene store driven by a text script, one operation a line.
#include "probe.h"

#include "platform/numbers.h"
#include "platform/textfile.h"
#include "view3d/primitives.h"
#include "view3d/render.h"
#include "view3d/scene3d.h"
#include "view3d/scenes.h"
#include "view3d/viewer.h"
#include "view3d/vue3d.h"

#include "core/globals.h"
#include "platform/inifile.h"

#include <QRegularExpression>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

// Zero is handled apart so that negative zero, which compares equal to 0, prints as "0" without a
// sign.
QString vx::probe::texte(float v) {
    if (v == 0) return QStringLiteral("0");
    char buf[32];
    // The float is written with its own shortest digits and read back as a double before
    // formatting. 0.1f becomes "0.1", then the double 0.1; a direct conversion would carry the
    // float's rounding error into the printed digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return vx::num::general(d);
}

// Coordinates are separated by ";" because the decimal sign is already a comma: "0,5;0;2".
QString vx::probe::texte(vx::v3d::Point3D p) { return texte(p.X) + u';' + texte(p.Y) + u';' + texte(p.Z); }

namespace {

using namespace vx::v3d;

// A single-precision value as its shortest decimal text ("0,1", not
// "0,100000001490116").
using vx::probe::texte;

// Thrown while a line is being read or looked up; runScript catches it, so it ends that line and
// not the script.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The words of one script line after the operation's name.
class Args {
public:
    explicit Args(QStringList words) : w_(std::move(words)) {}
    // Hands out the words from left to right. The other readers all build on this cursor or move
    // it themselves, so the order of the calls is the order of the words in the script.
    QString word() {
        if (i_ >= w_.size()) throw ScriptError("missing argument");
        return w_[i_++];
    }
    double number() {
        const QString t = word();
        // The replacement works on a copy, so the error message quotes the word as it stands in
        // the script.
        const auto v = vx::num::system(QString(t).replace(u'.', u','));
        if (!v) throw ScriptError(("not a number: " + t).toStdString());
        return *v;
    }
    float single() { return float(number()); }
    // A fraction is rounded and not cut by the cast: 2.9 gives 3.
    int whole() { return int(vx::num::roundHalfEvenInt(number())); }
    Point3D point() {
        // Separate declarations are evaluated one after the other, which ties the first word to X,
        // the second to Y and the third to Z.
        const float x = single(), y = single(), z = single();
        return {x, y, z};
    }
    Color3 colour() {
        const int r = whole(), g = whole(), b = whole();
        return {r, g, b};
    }
    // Takes sixteen numbers row by row, with indexes from 1: the seventh goes to row 2, column 3.
    Matrix4 matrix() {
        Matrix4 m;
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) m.set(i, j, single());
        return m;
    }
    // Gives a label that may contain blanks. The words are joined by one blank each, so wider gaps
    // in the script shrink to one. The cursor moves to the end, which lets end() pass even when
    // nothing was left.
    QString rest() {
        const QString t = w_.mid(i_).join(u' ');
        i_ = int(w_.size());
        return t;
    }
    // Called after the operation has run, since only then is it known how many words it took.
    void end() const {
        if (i_ < w_.size()) throw ScriptError(("unexpected argument: " + w_[i_]).toStdString());
    }

private:
    QStringList w_;
    // Index of the next unread word; equal to the size once all are used.
    qsizetype i_ = 0;
};

using Result = std::optional<QString>;
using Operation = std::function<Result(Scene3D&, Args&)>;

// True is written as -1 and not as 1.
QString boolText(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }
// Returns a Result and not a QString, so the lambdas below that end in index() have the right
// return type without spelling it out.
Result index(int i) { return QString::number(i); }

// Any field of a record, by its name.
template <class Record>
using Setter = std::function<void(Record&, Args&)>;

// Built at the first call and kept for the life of the program. Names must match in case as well.
// Label takes the rest of the line, so it may hold several words or none.
const std::map<QString, Setter<Mesh3D>>& meshFields() {
    static const std::map<QString, Setter<Mesh3D>> f = {
        {"First_Vertex", [](Mesh3D& r, Args& a) { r.First_Vertex = a.whole(); }},
        {"Vertex_Count", [](Mesh3D& r, Args& a) { r.Vertex_Count = a.whole(); }},
        {"First_Face", [](Mesh3D& r, Args& a) { r.First_Face = a.whole(); }},
        {"Face_Count", [](Mesh3D& r, Args& a) { r.Face_Count = a.whole(); }},
        {"Scale", [](Mesh3D& r, Args& a) { r.Scale = a.point(); }},
        {"Rot_Z", [](Mesh3D& r, Args& a) { r.Rot_Z = a.single(); }},
        {"Rot_X", [](Mesh3D& r, Args& a) { r.Rot_X = a.single(); }},
        {"Rot_Y", [](Mesh3D& r, Args& a) { r.Rot_Y = a.single(); }},
        {"Position", [](Mesh3D& r, Args& a) { r.Position = a.point(); }},
        {"Parent", [](Mesh3D& r, Args& a) { r.Parent = a.whole(); }},
        {"Dirty", [](Mesh3D& r, Args& a) { r.Dirty = a.whole(); }},
        {"World", [](Mesh3D& r, Args& a) { r.World = a.matrix(); }},
        {"Visible", [](Mesh3D& r, Args& a) { r.Visible = a.whole(); }},
        {"Label", [](Mesh3D& r, Args& a) { r.Label = a.rest(); }},
    };
    return f;
}

// Works as meshFields() does, for cameras. Position takes three numbers, View sixteen and
// Fog_Color three whole numbers; Label takes the rest of the line and the other fields one number
// each.
const std::map<QString, Setter<Camera3D>>& cameraFields() {
    static const std::map<QString, Setter<Camera3D>> f = {
        {"Tan_FOV", [](Camera3D& r, Args& a) { r.Tan_FOV = a.single(); }},
        {"Near", [](Camera3D& r, Args& a) { r.Near = a.single(); }},
        {"Far", [](Camera3D& r, Args& a) { r.Far = a.single(); }},
        {"Fog_Start", [](Camera3D& r, Args& a) { r.Fog_Start = a.single(); }},
        {"Fog_End", [](Camera3D& r, Args& a) { r.Fog_End = a.single(); }},
        {"Rot_Z", [](Camera3D& r, Args& a) { r.Rot_Z = a.single(); }},
        {"Rot_X", [](Camera3D& r, Args& a) { r.Rot_X = a.single(); }},
        {"Rot_Y", [](Camera3D& r, Args& a) { r.Rot_Y = a.single(); }},
        {"Position", [](Camera3D& r, Args& a) { r.Position = a.point(); }},
        {"Dirty", [](Camera3D& r, Args& a) { r.Dirty = a.whole(); }},
        {"View", [](Camera3D& r, Args& a) { r.View = a.matrix(); }},
        {"Back_Faces", [](Camera3D& r, Args& a) { r.Back_Faces = a.whole(); }},
        {"Specular", [](Camera3D& r, Args& a) { r.Specular = a.whole(); }},
        {"Attenuation", [](Camera3D& r, Args& a) { r.Attenuation = a.whole(); }},
        {"Color_Mode", [](Camera3D& r, Args& a) { r.Color_Mode = a.whole(); }},
        {"Fog_Color", [](Camera3D& r, Args& a) { r.Fog_Color = a.colour(); }},
        {"Render_Mode", [](Camera3D& r, Args& a) { r.Render_Mode = a.whole(); }},
        {"Ortho", [](Camera3D& r, Args& a) { r.Ortho = a.whole(); }},
        {"Ortho_Scale", [](Camera3D& r, Args& a) { r.Ortho_Scale = a.single(); }},
        {"Label", [](Camera3D& r, Args& a) { r.Label = a.rest(); }},
    };
    return f;
}

// The light's table, on the same pattern: Angles and Position take three numbers, and Couleur
// three whole ones.
const std::map<QString, Setter<Light3D>>& lightFields() {
    static const std::map<QString, Setter<Light3D>> f = {
        {"Couleur", [](Light3D& r, Args& a) { r.Couleur = a.colour(); }},
        {"Range_Start", [](Light3D& r, Args& a) { r.Range_Start = a.single(); }},
        {"Range_End", [](Light3D& r, Args& a) { r.Range_End = a.single(); }},
        {"Angles", [](Light3D& r, Args& a) { r.Angles = a.point(); }},
        {"Position", [](Light3D& r, Args& a) { r.Position = a.point(); }},
        {"Spot_Inner", [](Light3D& r, Args& a) { r.Spot_Inner = a.single(); }},
        {"Spot_Outer", [](Light3D& r, Args& a) { r.Spot_Outer = a.single(); }},
        {"Enabled", [](Light3D& r, Args& a) { r.Enabled = a.whole(); }},
        {"Label", [](Light3D& r, Args& a) { r.Label = a.rest(); }},
    };
    return f;
}

// Accepts 0 to kDernierIndex, both included. The check comes before the tables are indexed with a
// number from the script, as a vector's [] makes no check of its own.
int tableIndex(Args& a) {
    const int i = a.whole();
    if (i < 0 || i > kDernierIndex) throw ScriptError("index outside the tables");
    return i;
}

template <class Record>
void setField(std::vector<Record>& table, const std::map<QString, Setter<Record>>& fields, Args& a) {
    // The words after the table's name come as index, field, values, for example "Set mesh 1
    // Position 0 0 5". An unknown field throws before the record is changed.
    Record& r = table[tableIndex(a)];
    const QString name = a.word();
    const auto it = fields.find(name);
    if (it == fields.end()) throw ScriptError(("unknown field: " + name).toStdString());
    // A setter reads its values before it assigns them, so a missing or malformed number leaves
    // the field as it was.
    it->second(r, a);
}

// Maps each script word to a call on the store. An operation returns the text to print, or nothing
// when it has no answer. Where a call takes several script values, all but the last are first read
// into locals: C++ does not fix the order in which a call's arguments are evaluated, so two reads
// inside one call could swap the words.
const std::map<QString, Operation>& operations() {
    static const std::map<QString, Operation> ops = {
        {"Init_Viewport", [](Scene3D&, Args& a) -> Result { a.rest(); return {}; }},
        {"Engine_Init", [](Scene3D& s, Args& a) -> Result { a.rest(); s.Engine_Init(); return {}; }},
        {"Free_Mesh_Slot", [](Scene3D& s, Args&) { return index(s.Free_Mesh_Slot()); }},
        {"Free_Camera_Slot", [](Scene3D& s, Args&) { return index(s.Free_Camera_Slot()); }},
        {"Free_Light_Slot", [](Scene3D& s, Args&) { return index(s.Free_Light_Slot()); }},
        {"Find_Vertex_Block", [](Scene3D& s, Args& a) { return index(s.Find_Vertex_Block(a.whole())); }},
        {"Find_Face_Block", [](Scene3D& s, Args& a) { return index(s.Find_Face_Block(a.whole())); }},
        {"Mesh_Create", [](Scene3D& s, Args& a) { const int n = a.whole(); return index(s.Mesh_Create(n, a.whole())); }},
        {"Mesh_Delete", [](Scene3D& s, Args& a) -> Result { s.Mesh_Delete(tableIndex(a)); return {}; }},
        {"Mesh_Delete_All_But", [](Scene3D& s, Args& a) -> Result { s.Mesh_Delete_All_But(a.whole()); return {}; }},
        {"Mesh_Clone", [](Scene3D& s, Args& a) { return index(s.Mesh_Clone(tableIndex(a))); }},
        {"Mesh_Compact", [](Scene3D& s, Args& a) { return index(s.Mesh_Compact(tableIndex(a))); }},
        {"Mesh_Clean", [](Scene3D& s, Args& a) -> Result { s.Mesh_Clean(tableIndex(a)); return {}; }},
        {"Vertex_Delete", [](Scene3D& s, Args& a) -> Result { const int v = a.whole(); s.Vertex_Delete(v, a.whole()); return {}; }},
        {"Face_Delete", [](Scene3D& s, Args& a) -> Result { s.Face_Delete(a.whole()); return {}; }},
        {"Vertex_In_Mesh", [](Scene3D& s, Args& a) -> Result { const int v = a.whole(); return boolText(s.Vertex_In_Mesh(v, a.whole())); }},
        {"Face_Uses_Vertex", [](Scene3D& s, Args& a) -> Result { const int v = a.whole(); return boolText(s.Face_Uses_Vertex(v, a.whole())); }},
        {"Face_In_Mesh", [](Scene3D& s, Args& a) -> Result { const int f = a.whole(); return boolText(s.Face_In_Mesh(f, a.whole())); }},
        {"List_Last", [](Scene3D&, Args& a) { const int f = a.whole(); return index(List_Last(f, a.whole())); }},
        {"Mesh_Max", [](Scene3D& s, Args& a) -> Result { return texte(s.Mesh_Max(tableIndex(a))); }},
        {"Mesh_Min", [](Scene3D& s, Args& a) -> Result { return texte(s.Mesh_Min(tableIndex(a))); }},
        {"Mesh_Center", [](Scene3D& s, Args& a) -> Result { return texte(s.Mesh_Center(tableIndex(a))); }},
        {"Mesh_Center_Origin", [](Scene3D& s, Args& a) -> Result { s.Mesh_Center_Origin(tableIndex(a)); return {}; }},
        {"Mesh_Transform",
         [](Scene3D& s, Args& a) -> Result {
             // The words are index, kind, then three numbers for translation or scale, or an axis
             // and one number for rotation. The matrix is complete before the mesh is touched, so
             // an unknown kind or a bad number leaves the mesh unchanged.
             const int m = tableIndex(a);
             const QString kind = a.word();
             Matrix4 t;
             if (kind == QLatin1String("translation")) t = Matrix_Translation(a.point());
             else if (kind == QLatin1String("scale")) t = Matrix_Scale(a.point());
             else if (kind == QLatin1String("rotation")) {
                 // The axis is read into a local first, so that it is sure to be the word before
                 // the angle.
                 const int axis = a.whole();
                 t = Matrix_Rotation(axis, a.single());
             } else throw ScriptError(("unknown transform: " + kind).toStdString());
             s.Mesh_Transform(m, t);
             return {};
         }},
        {"Mesh_Set_Color",
         [](Scene3D& s, Args& a) -> Result {
             // Takes five numbers: the mesh, three for the colour and a last one passed on as a
             // float.
             const int m = tableIndex(a);
             const Color3 c = a.colour();
             s.Mesh_Set_Color(m, c, a.single());
             return {};
         }},
        {"Camera_Create", [](Scene3D& s, Args&) { return index(s.Camera_Create()); }},
        {"Camera_Set_FOV", [](Scene3D& s, Args& a) -> Result { const int c = tableIndex(a); s.Camera_Set_FOV(c, a.single()); return {}; }},
        {"Camera_Delete", [](Scene3D& s, Args& a) -> Result { s.Camera_Delete(a.whole()); return {}; }},
        {"Camera_Delete_All_But", [](Scene3D& s, Args& a) -> Result { s.Camera_Delete_All_But(a.whole()); return {}; }},
        {"Camera_Orbit",
         [](Scene3D& s, Args& a) -> Result {
             // Takes seven numbers in this order: camera, the three coordinates of the target,
             // distance, yaw and the last angle.
             const int c = tableIndex(a);
             const Point3D target = a.point();
             const float distance = a.single(), yaw = a.single();
             s.Camera_Orbit(c, target, distance, yaw, a.single());
             return {};
         }},
        {"Light_Create", [](Scene3D& s, Args&) { return index(s.Light_Create()); }},
        {"Light_Delete", [](Scene3D& s, Args& a) -> Result { s.Light_Delete(a.whole()); return {}; }},
        {"Light_Delete_All_But", [](Scene3D& s, Args& a) -> Result { s.Light_Delete_All_But(a.whole()); return {}; }},
        {"Scene_Clear",
         [](Scene3D& s, Args& a) -> Result {
             // Three whole numbers, read in the order in which Scene_Clear takes them.
             const int m = a.whole(), c = a.whole();
             s.Scene_Clear(m, c, a.whole());
             return {};
         }},
        {"Engine_Error", [](Scene3D& s, Args& a) -> Result { s.Engine_Error(a.whole()); return {}; }},
        {"Mesh_Line", [](Scene3D& s, Args& a) { const Point3D p = a.point(); return index(Mesh_Line(s, p, a.point())); }},
        {"Mesh_Box", [](Scene3D& s, Args& a) { return index(Mesh_Box(s, a.point())); }},
        {"Mesh_Grid",
         [](Scene3D& s, Args& a) {
             // Two sizes come first and may have fractions; the three counts after them are
             // rounded to whole numbers.
             const float w = a.single(), d = a.single();
             const int nx = a.whole(), nz = a.whole();
             return index(Mesh_Grid(s, w, d, nx, nz, a.whole()));
         }},
        {"Mesh_Cylinder",
         [](Scene3D& s, Args& a) {
             const float r = a.single(), l = a.single();
             return index(Mesh_Cylinder(s, r, l, a.whole()));
         }},
        {"Set",
         [](Scene3D& s, Args& a) -> Result {
             // The first word picks the table and with it the matching field list; setField then
             // reads index, field and values. An unknown table throws before anything is read or
             // changed.
             const QString table = a.word();
             if (table == QLatin1String("mesh")) setField(s.Meshes, meshFields(), a);
             else if (table == QLatin1String("camera")) setField(s.Cameras, cameraFields(), a);
             else if (table == QLatin1String("light")) setField(s.Lights, lightFields(), a);
             else throw ScriptError(("unknown table: " + table).toStdString());
             return {};
         }},
        {"Vertex", [](Scene3D& s, Args& a) -> Result { const int v = tableIndex(a); s.Vertices[v] = a.point(); return {}; }},
        {"Face",
         [](Scene3D& s, Args& a) -> Result {
             // The three vertex numbers are stored as given, without a range check; printStore
             // allows for that when it looks the vertices up. They are assigned one at a time, so
             // when the second is missing the first has already changed.
             Face3D& f = s.Faces[tableIndex(a)];
             f.V0 = a.whole();
             f.V1 = a.whole();
             f.V2 = a.whole();
             return {};
         }},
    };
    return ops;
}

// Runs a script's lines on the store; each line that answers a value prints
// resultK=, each line that fails errorK=. Returns 1 when a line failed.
int runScript(Scene3D& s, const QStringList& lines, QTextStream& out) {
    // One status for the whole script: a failed line sets it to 1, but the lines after it still
    // run on the store as it then stands.
    int rc = 0;
    // k counts all the lines of the file from 1, blank ones and comments too, so result7 or error7
    // belongs to the seventh line as an editor shows it.
    for (int k = 1; k <= lines.size(); ++k) {
        QString line = lines.at(k - 1);
        // A "#" starts a comment wherever it stands, so a label cannot contain one.
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0) line.truncate(hash);
        // Empty parts are dropped, so indentation and runs of blanks or tabs make no empty words.
        QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        const QString name = words.takeFirst();
        try {
            const auto op = operations().find(name);
            if (op == operations().end()) throw ScriptError(("unknown operation: " + name).toStdString());
            Args a(words);
            const Result r = op->second(s, a);
            // Checked before the result is printed, so a line with a word too many prints errorK
            // and no resultK. The operation has been carried out by then and its effect on the
            // store stays.
            a.end();
            if (r) vx::probe::print(out, QStringLiteral("result%1").arg(k), *r);
        } catch (const std::exception& e) {
            // Catches std::exception and not just ScriptError, so a standard exception thrown by
            // the store itself is also reported against its line.
            vx::probe::print(out, QStringLiteral("error%1").arg(k), QString::fromUtf8(e.what()));
            rc = 1;
        }
    }
    return rc;
}

// The script's lines, or nullopt after printing why they cannot be read.
std::optional<QStringList> scriptLines(const QString& file, QTextStream& out) {
    auto lines = vx::textfile::readLines(file);
    if (!lines) vx::probe::print(out, QStringLiteral("error"), QStringLiteral("cannot read ") + file);
    return lines;
}

// The store's counts and meshes, as mesh-script prints them; `couleurs`
// adds meshI_color (the first face's colour and reflectivity).
void printStore(const Scene3D& s, bool faces, bool vertices, bool couleurs, QTextStream& out) {
    // first and last are both included in the loops below; List_Last turns a start and a count
    // into the last index.
    const int first = s.Liste_Meshes.First, last = List_Last(first, s.Liste_Meshes.Count);
    int nVertices = 0, nFaces = 0;
    // The totals are summed from the meshes' own counts and not taken from the tables, so a vertex
    // or face that belongs to no mesh is left out, and a block shared by two meshes would count
    // twice.
    for (int i = first; i <= last; ++i) {
        nVertices += s.Meshes[i].Vertex_Count;
        nFaces += s.Meshes[i].Face_Count;
    }
    vx::probe::print(out, QStringLiteral("meshes"), QString::number(s.Liste_Meshes.Count));
    vx::probe::print(out, QStringLiteral("cameras"), QString::number(s.Liste_Cameras.Count));
    vx::probe::print(out, QStringLiteral("lights"), QString::number(s.Liste_Lights.Count));
    vx::probe::print(out, QStringLiteral("vertices"), QString::number(nVertices));
    vx::probe::print(out, QStringLiteral("faces"), QString::number(nFaces));
    vx::probe::print(out, QStringLiteral("engine_error"), QString::number(s.lastError()));
    // A face may name a vertex outside the table; such a number gives the zero point, so the face
    // can still be printed without reading past the vector.
    auto vertex = [&](int v) { return v >= 0 && v < int(s.Vertices.size()) ? s.Vertices[v] : Point3D{}; };
    for (int i = first; i <= last; ++i) {
        const Mesh3D& m = s.Meshes[i];
        const QString name = QStringLiteral("mesh%1").arg(i);
        // The name carries the mesh's index in the store, the number that a script uses for it.
        // The values are first vertex, vertex count, first face, face count and parent.
        vx::probe::print(out, name,
                         QStringLiteral("%1;%2;%3;%4;%5").arg(m.First_Vertex).arg(m.Vertex_Count).arg(m.First_Face).arg(m.Face_Count).arg(m.Parent));
        vx::probe::print(out, name + QStringLiteral("_min"), texte(s.Mesh_Min(i)));
        vx::probe::print(out, name + QStringLiteral("_max"), texte(s.Mesh_Max(i)));
        vx::probe::print(out, name + QStringLiteral("_center"), texte(s.Mesh_Center(i)));
        if (couleurs) {
            // A mesh without faces has no first face to read, so a default face supplies the
            // values.
            const Face3D face = m.Face_Count > 0 ? s.Faces[m.First_Face] : Face3D{};
            vx::probe::print(out, name + QStringLiteral("_color"),
                             QStringLiteral("%1;%2;%3;").arg(face.Couleur.R).arg(face.Couleur.G).arg(face.Couleur.B) +
                                 texte(face.Reflexion));
        }
    }
    if (faces) {
        for (int i = first; i <= last; ++i) {
            const Mesh3D& m = s.Meshes[i];
            for (int f = m.First_Face; f <= List_Last(m.First_Face, m.Face_Count); ++f) {
                const Face3D& face = s.Faces[f];
                const Point3D p0 = vertex(face.V0);
                // The normal is the cross product of the edges from V0 to V1 and from V0 to V2. It
                // is not scaled to length 1: its length is twice the triangle's area, so a face
                // without area prints "0;0;0". Swapping V1 and V2 turns the sign, which makes the
                // winding visible.
                const Point3D n = Point3D_Cross(Point3D_Sub(vertex(face.V1), p0), Point3D_Sub(vertex(face.V2), p0));
                vx::probe::print(out, QStringLiteral("face%1").arg(f),
                                 QStringLiteral("%1;%2;%3;").arg(face.V0).arg(face.V1).arg(face.V2) + texte(n));
            }
        }
    }
    if (vertices) {
        for (int i = first; i <= last; ++i) {
            const Mesh3D& m = s.Meshes[i];
            // Numbered by position in the store's table, so vertexN is the vertex that the face
            // lines call N.
            for (int v = m.First_Vertex; v <= List_Last(m.First_Vertex, m.Vertex_Count); ++v)
                vx::probe::print(out, QStringLiteral("vertex%1").arg(v), texte(vertex(v)));
        }
    }
}

// mesh-script SCRIPT [--faces] [--vertices]
int meshScript(const QStringList& args, QTextStream& out) {
    // Returns 2 for wrong arguments and 1 for an unreadable file or a failed script line. After
    // failed lines the store is still printed, as the other lines left it.
    QString file;
    bool faces = false, vertices = false;
    for (const QString& a : args) {
        // One plain word is taken as the script; a second one, or an unknown word starting with
        // "--", falls through to status 2.
        if (a == QLatin1String("--faces")) faces = true;
        else if (a == QLatin1String("--vertices")) vertices = true;
        else if (file.isEmpty() && !a.startsWith(QLatin1String("--"))) file = a;
        else return 2;
    }
    if (file.isEmpty()) return 2;
    const auto lines = scriptLines(file, out);
    if (!lines) return 1;

    // Fresh tables, ready for use as when a form has loaded.
    auto store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    s.Engine_Init();
    const int rc = runScript(s, *lines, out);

    printStore(s, faces, vertices, false, out);
    return rc;
}

VX_PROBE_COMMAND("mesh-script", "SCRIPT [--faces] [--vertices]", meshScript);

// "A,B" or "A;B" (or "AxB") as whole numbers.
std::optional<std::vector<int>> wholeNumbers(const QString& text, int count) {
    // "640x480" and "640,480" both give 640 and 480. A wrong number of parts gives nullopt, and so
    // does an empty part: "640x" splits into two, but the second does not parse. Negative numbers
    // pass, so a caller that needs a lower limit tests it.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,;x]")));
    if (parts.size() != count) return std::nullopt;
    std::vector<int> v;
    for (const QString& p : parts) {
        bool ok = false;
        v.push_back(p.trimmed().toInt(&ok));
        if (!ok) return std::nullopt;
    }
    return v;
}

// render SCRIPT --size WxH --out FILE.png [--background R,G,B] [--camera C] [--pixel X,Y]...
int render(const QStringList& args, QTextStream& out) {
    // Runs the script as mesh-script does, then draws the store into a picture, writes it and
    // reports on it. Usage errors return 2 before the script is opened.
    QString file, png;
    // An empty size marks that --size was not given; the background is black unless set.
    std::vector<int> size, background{0, 0, 0};
    std::vector<std::vector<int>> pixels;
    int camera = 1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that needs a value but stands last matches none of its branches. As it starts
        // with "--" it is not taken as the file either, so it ends in status 2.
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--size") && more) {
            const auto v = wholeNumbers(args[++i], 2);
            if (!v || (*v)[0] < 1 || (*v)[1] < 1) return 2;
            size = *v;
        } else if (a == QLatin1String("--out") && more) png = args[++i];
        else if (a == QLatin1String("--background") && more) {
            const auto v = wholeNumbers(args[++i], 3);
            if (!v) return 2;
            background = *v;
        } else if (a == QLatin1String("--camera") && more) {
            bool ok = false;
            camera = args[++i].toInt(&ok);
            if (!ok) return 2;
        } else if (a == QLatin1String("--pixel") && more) {
            const auto v = wholeNumbers(args[++i], 2);
            if (!v) return 2;
            pixels.push_back(*v);
        } else if (file.isEmpty() && !a.startsWith(QLatin1String("--"))) file = a;
        else return 2;
    }
    if (file.isEmpty() || size.empty() || png.isEmpty()) return 2;
    const auto lines = scriptLines(file, out);
    if (!lines) return 1;
    auto store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    s.Engine_Init();
    // Failed lines do not stop the drawing: the picture shows what the other lines built, and the
    // status 1 is kept for the end.
    int rc = runScript(s, *lines, out);

    Picture picture(size[0], size[1]);
    // Must come before the scene is drawn, since it fills the whole picture. qRgb keeps the low
    // eight bits of each part, so the useful range is 0 to 255.
    picture.clear(qRgb(background[0], background[1], background[2]));
    Render_Scene(s, picture, camera);
    // The format is named, so the file is a PNG whatever its extension. A failed write sets the
    // status, but the readings below are still printed, as they come from the picture in memory.
    if (!picture.image.save(png, "PNG")) {
        vx::probe::print(out, QStringLiteral("error"), QStringLiteral("cannot write ") + png);
        rc = 1;
    }
    // The draw list ends at its first 0, or at the end of the vector when it is full. With 4, 2,
    // 7, 0 the count is 3.
    int drawn = 0;
    while (drawn < int(s.Draw_List.size()) && s.Draw_List[drawn] != 0) ++drawn;
    vx::probe::print(out, QStringLiteral("drawn"), QString::number(drawn));
    // --camera takes any whole number, so the index is tested before the table is read; outside
    // the table Render_Mode prints as 0.
    const bool cameraOk = camera >= 0 && camera <= kDernierIndex;
    vx::probe::print(out, QStringLiteral("Render_Mode"), QString::number(cameraOk ? s.Cameras[camera].Render_Mode : 0));
    vx::probe::print(out, QStringLiteral("engine_error"), QString::number(s.lastError()));
    for (const auto& p : pixels) {
        // A point outside the picture prints 0;0;0, the same as a black one. Coordinates start at
        // 0, so in a picture 640 wide the last column is 639.
        const bool inside = picture.image.rect().contains(p[0], p[1]);
        const QRgb c = inside ? picture.image.pixel(p[0], p[1]) : 0;
        vx::probe::print(out, QStringLiteral("pixel"),
                         QStringLiteral("%1;%2;%3;%4;%5").arg(p[0]).arg(p[1]).arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)));
    }
    return rc;
}

VX_PROBE_COMMAND("render", "SCRIPT --size WxH --out FILE.png [--background R,G,B] [--camera C] [--pixel X,Y]...", render);

// The rows of a chart as "X;Y|X;Y|..." (a row ";" is empty). A cell written
// with a decimal point is read as the chart would hold it, with a comma.
std::vector<LigneProfil> lignesProfil(const QString& text) {
    std::vector<LigneProfil> rows;
    // Without this a blank text would give one empty row, since split returns one part even for an
    // empty string.
    if (text.trimmed().isEmpty()) return rows;
    for (const QString& row : text.split(u'|')) {
        const QStringList cells = row.split(u';');
        // A missing cell counts as empty, so "5" gives "5" and an empty Y, and ";" gives two empty
        // cells. Cells after the second are ignored.
        auto cell = [&](int i) {
            QString c = i < cells.size() ? cells[i].trimmed() : QString();
            // The point is replaced when the cell has no comma: "0.5" becomes "0,5", but "1.234,5"
            // is left as written.
            if (!c.contains(u',')) c.replace(u'.', u',');
            return c;
        };
        rows.push_back({cell(0), cell(1)});
    }
    return rows;
}

// The scene inputs of a profile-string file.
EntreesScene entreesScene(const vx::ini::IniFile& f) {
    // Sections and keys are named after the windows and fields that the values belong to. Most
    // values go through nombreScene after trimming; the gauge and the profile cells stay texts.
    EntreesScene in;
    auto lit = [&](const char* section, const QString& key) { return f.read(QString::fromLatin1(section), key).trimmed(); };
    auto nombre = [&](const char* section, const QString& key) { return nombreScene(lit(section, key)); };
    in.Machine_Largeur = nombre("Config", "Machine_Largeur");
    in.Machine_Longueur = nombre("Config", "Machine_Longueur");
    in.Machine_Hauteur = nombre("Config", "Machine_Hauteur");
    // The cast cuts a fraction toward zero, here and for the other whole-number inputs, unlike
    // whole() in the scripts, which rounds.
    in.Position_Moteur = int(nombre("Config", "Position_Moteur"));
    // The four gauge texts are kept unparsed; scene3dCommand prints them again once the builder
    // has run.
    for (int i = 0; i < 4; ++i) in.Jauge[size_t(i)] = lit("Jauge", QStringLiteral("Text27(%1)").arg(i));
    in.largeurMachineBloc = nombreScene(lit("BLOC", "Text3"));
    in.longueurBloc = nombreScene(lit("BLOC", "Text11"));
    in.largeurBloc = nombreScene(lit("BLOC", "Text4"));
    in.hauteurBloc = nombreScene(lit("BLOC", "Text5"));
    in.margeHorizontale = nombreScene(lit("BLOC", "Text1"));
    in.decalageBlocDessus = nombreScene(lit("BLOC", "Text12"));
    in.decalageBlocFace = nombreScene(lit("BLOC", "Text26"));
    in.largeurPanneau = nombreScene(lit("BLOC", "Text10"));
    in.decalageAileDessus = nombreScene(lit("BLOC", "Text8"));
    in.decalageAileFace = nombreScene(lit("BLOC", "Text18"));
    in.yFinEntier = nombreScene(lit("BLOC", "Text22"));
    // Anything but 0 counts as ticked, so both 1 and -1 work.
    in.demiPanneaux = nombre("BLOC", "Check1") != 0;
    in.coteAile = int(nombre("BLOC", "Option1"));
    in.sceneCochee = int(nombre("BLOC", "IM_Machine"));
    const QString style = lit("BLOC", "Style");
    // The case of the letters does not matter here. A missing or unknown style falls to Surface.
    in.style = style.compare(QLatin1String("Filaire"), Qt::CaseInsensitive) == 0       ? Style::Filaire
               : style.compare(QLatin1String("Transparent"), Qt::CaseInsensitive) == 0 ? Style::Transparent
                                                                                     : Style::Surface;
    in.cordeEmplanture = nombreScene(lit("Main", "Text2"));
    in.cordeSaumon = nombreScene(lit("Main", "Text3"));
    in.epaisseurEmplanture = nombreScene(lit("Main", "Text1"));
    in.epaisseurSaumon = nombreScene(lit("Main", "Text4"));
    in.fleche = nombreScene(lit("Main", "zFleche"));
    // All the rows of a profile sit in one value, so these two reads pass a fourth argument, 1 <<
    // 24 or 16777216, which the other reads leave out.
    in.Emplanture = lignesProfil(f.read(u"Profils", u"Emplanture", QString(), 1 << 24));
    in.Saumon = lignesProfil(f.read(u"Profils", u"Saumon", QString(), 1 << 24));
    in.styleApercu = int(nombre("FrmConfig", "Option3"));
    return in;
}

// scene3d INPUTS [--faces] [--render WxH --out FILE.png [--pixel X,Y]...]
int scene3dCommand(const QStringList& args, QTextStream& out) {
    // Reads the inputs, prepares the view, runs the one builder that the file names and prints the
    // store. Drawing is optional and comes last.
    QString file, png;
    bool faces = false;
    std::vector<int> size;
    std::vector<std::vector<int>> pixels;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--faces")) faces = true;
        else if (a == QLatin1String("--render") && more) {
            const auto v = wholeNumbers(args[++i], 2);
            if (!v || (*v)[0] < 1 || (*v)[1] < 1) return 2;
            size = *v;
        } else if (a == QLatin1String("--out") && more) png = args[++i];
        else if (a == QLatin1String("--pixel") && more) {
            const auto v = wholeNumbers(args[++i], 2);
            if (!v) return 2;
            pixels.push_back(*v);
        } else if (file.isEmpty() && !a.startsWith(QLatin1String("--"))) file = a;
        else return 2;
    }
    // --render and --out go together: one without the other makes the two sides differ and returns
    // 2, while leaving out both prints the store without a picture.
    if (file.isEmpty() || size.empty() != png.isEmpty()) return 2;
    vx::ini::IniFile ini;
    if (!ini.load(file)) {
        vx::probe::print(out, QStringLiteral("error"), QStringLiteral("cannot read ") + file);
        return 1;
    }
    // Not const, and its gauge texts are printed after the builder, so those lines show what the
    // builder left in them.
    EntreesScene in = entreesScene(ini);
    // Set before the builder runs and printed after it, so a change made in between can be seen. A
    // file without the key starts with 1.
    vx::g().Flag_Stop = int(nombreScene(ini.read(u"Etat", u"Flag_Stop", QStringLiteral("1")).trimmed()));

    auto store = std::make_unique<Scene3D>();
    Scene3D& s = *store;
    EtatVue3D e;
    // Prepares both the store and the view state, and has to come before any builder, as they all
    // receive the two.
    Vue3D_Charge(s, e);
    // Compared exactly, including case, with the names below.
    const QString builder = ini.read(u"Scene", u"Builder").trimmed();
    const int panneau = int(nombreScene(ini.read(u"Scene", u"Panneau").trimmed()));
    // Without the key, one half is asked for. The value is passed to Build_Aile_3D and to no other
    // builder.
    const int moities = int(nombreScene(ini.read(u"Scene", u"Moities", QStringLiteral("1")).trimmed()));
    int rc = 0;
    if (builder == QLatin1String("Build_Machine_3D")) e.Vue3D_Objet = Build_Machine_3D(s, e, in, panneau);
    else if (builder == QLatin1String("Carte_Machine")) {
        // The preview hands its view a mouse move, as the form's view takes it.
        Vue3D vue(s, e, 1, 1);
        // vue works on the same store and state as the builder, so a mouse move acts on the scene
        // being built. The callback refers to vue, which lives just for this branch, so it must
        // not be kept after the call.
        e.Vue3D_Objet = Carte_Machine(s, e, in, [&](int b, int shift, float x, float y) { vue.mouseMove(b, shift, x, y); });
    }
    else if (builder == QLatin1String("Build_Aile_3D")) e.Vue3D_Objet = Build_Aile_3D(s, e, in, moities);
    else if (builder == QLatin1String("Build_Contour_Aile")) Build_Contour_Aile(s, e, in);
    else {
        // The command goes on after this: the store is printed as Vue3D_Charge left it, and the
        // status at the end is 1.
        vx::probe::print(out, QStringLiteral("error"), QStringLiteral("unknown builder: ") + builder);
        rc = 1;
    }

    // Colours are printed in every run of this command, faces on request, and the list of single
    // vertices is left out.
    printStore(s, faces, false, true, out);
    // A reference into the store, read after the builder, so Render_Mode and Specular are the
    // values that the drawing below starts from.
    const Camera3D& cam = s.Cameras[e.Vue3D_Camera];
    vx::probe::print(out, QStringLiteral("Vue3D_Objet"), QString::number(e.Vue3D_Objet));
    vx::probe::print(out, QStringLiteral("Render_Mode"), QString::number(cam.Render_Mode));
    vx::probe::print(out, QStringLiteral("Specular"), QString::number(cam.Specular));
    vx::probe::print(out, QStringLiteral("Flag_Stop"), QString::number(vx::g().Flag_Stop.load()));
    for (int i = 0; i < 4; ++i) vx::probe::print(out, QStringLiteral("Text27(%1)").arg(i), in.Jauge[size_t(i)]);

    // Without --render no picture exists, so --pixel words are accepted but print nothing.
    if (!size.empty()) {
        Picture picture(size[0], size[1]);
        // Draws through the view's own pass, with the camera in e, and not through Render_Scene
        // with a chosen camera as the render command does. The colour passed is black.
        Vue3D_Passe(s, e, picture, qRgb(0, 0, 0));
        if (!picture.image.save(png, "PNG")) {
            vx::probe::print(out, QStringLiteral("error"), QStringLiteral("cannot write ") + png);
            rc = 1;
        }
        // Counted after the pass, up to the first 0 in the list, as in the render command.
        int drawn = 0;
        while (drawn < int(s.Draw_List.size()) && s.Draw_List[drawn] != 0) ++drawn;
        vx::probe::print(out, QStringLiteral("drawn"), QString::number(drawn));
        for (const auto& p : pixels) {
            const bool inside = picture.image.rect().contains(p[0], p[1]);
            const QRgb c = inside ? picture.image.pixel(p[0], p[1]) : 0;
            vx::probe::print(out, QStringLiteral("pixel"),
                             QStringLiteral("%1;%2;%3;%4;%5").arg(p[0]).arg(p[1]).arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)));
        }
    }
    return rc;
}

VX_PROBE_COMMAND("scene3d", "INPUTS [--faces] [--render WxH --out FILE.png [--pixel X,Y]...]", scene3dCommand);

} // namespace
