/*
 * Keeps a 3D scene in fixed-size tables: meshes own contiguous runs of the shared vertex and face
 * tables, while mesh, camera and light records are packed from the First of their list. Creation
 * takes the slot after the last used record, and for a mesh also a free run in both shared tables.
 * Deletion closes the record table but leaves the vertex and face runs where they are, as gaps for
 * later meshes. Indices therefore change on deletion, and 0 stands for none or failure.
 * Engine_Init must run before anything is created, since it sets where the lists start.
 */
#include "scene3d.h"

#include <algorithm>

namespace vx::v3d {

namespace {
// An empty mesh can get a block starting at kDernierIndex + 1, and Mesh_Max and Mesh_Min read the
// entry at First_Vertex even then. The spare entry keeps that read inside the table.
constexpr int kTaille = kDernierIndex + 2;   // 0 to 10000, and one spare entry
constexpr float kSoudure = 0.0001f;          // weld distance of Mesh_Clean

struct Block {
    int first, count;
};
Block vertexBlock(const Mesh3D& m) { return {m.First_Vertex, m.Vertex_Count}; }
Block faceBlock(const Mesh3D& m) { return {m.First_Face, m.Face_Count}; }

// Guards memory bounds only: index 0 and slots not in use pass too. meshIndexValid is the stricter
// test.
bool inTable(int i) { return i >= 0 && i <= kDernierIndex; }
} // namespace

// A count of 0 gives first - 1, so loops running up to this value do nothing and range tests
// against it fail.
int List_Last(int first, int count) { return first + count - 1; }

// Every table gets its full size here and is not resized in this code, so references to records
// stay valid while others are created or deleted.
Scene3D::Scene3D()
    : Vertices(kTaille), Faces(kTaille), Meshes(kTaille), Cameras(kTaille), Lights(kTaille),
      World_Vertices(kTaille), Camera_Vertices(kTaille), Screen_Vertices(kTaille), Depth_Keys(kTaille),
      Draw_List(kTaille), Vertex_Normals(kTaille), Vertex_Colors(kTaille), Face_Colors(kTaille) {}

// The store is built on the first call and shared by all callers.
Scene3D& scene3d() {
    static const std::unique_ptr<Scene3D> store = std::make_unique<Scene3D>();
    return *store;
}

// Starting at 1 keeps index 0 out of the lists, which lets it mean no parent, no replacement or a
// failed creation. The counts are left as they are.
void Scene3D::Engine_Init() {
    Liste_Meshes.First = 1;
    Liste_Cameras.First = 1;
    Liste_Lights.First = 1;
}

namespace {
int freeSlot(const List3D& l) {
    const int slot = l.First + l.Count;
    return slot > kDernierIndex ? 0 : slot;
}
} // namespace

int Scene3D::Free_Mesh_Slot() const { return freeSlot(Liste_Meshes); }
int Scene3D::Free_Camera_Slot() const { return freeSlot(Liste_Cameras); }
int Scene3D::Free_Light_Slot() const { return freeSlot(Liste_Lights); }

bool Scene3D::meshIndexValid(int m) const {
    return m >= Liste_Meshes.First && m <= List_Last(Liste_Meshes.First, Liste_Meshes.Count) && inTable(m);
}

// Gaps are tried in mesh-table order: the gap below mesh i is the run between
// the highest block end of the meshes starting below i and i's own block.
template <class Get>
int Scene3D::findBlock(int n, Get blockOf) const {
    const int first = Liste_Meshes.First;
    const int last = List_Last(first, Liste_Meshes.Count);
    // A request for 0 entries skips the gap search and is placed behind the last block.
    if (n != 0) {
        for (int i = first; i <= last; ++i) {
            const int b = blockOf(Meshes[i]).first;
            int e = 0;
            for (int j = first; j <= last; ++j) {
                const Block o = blockOf(Meshes[j]);
                // The strict comparison leaves out block i itself. With blocks 1 to 8 and 13 to
                // 20, the second has b = 13 and e = 8, a gap of 4 entries, so n = 4 returns 9
                // while n = 5 goes on to the tail and returns 21.
                if (o.first < b) e = std::max(e, List_Last(o.first, o.count));
            }
            if (b - e - 1 >= n) return e + 1;
        }
    }
    int e = 0;
    for (int j = first; j <= last; ++j) {
        const Block o = blockOf(Meshes[j]);
        e = std::max(e, List_Last(o.first, o.count));
    }
    return e + n <= kDernierIndex ? e + 1 : 0;
}

int Scene3D::Find_Vertex_Block(int n) const { return findBlock(n, vertexBlock); }
int Scene3D::Find_Face_Block(int n) const { return findBlock(n, faceBlock); }

// Reserves the ranges without clearing their entries. A 0 from one search skips the next, and
// nothing in the store changes until slot and both blocks are found, so a failure needs no
// undoing.
int Scene3D::Mesh_Create(int nVertices, int nFaces) {
    const int slot = Free_Mesh_Slot();
    const int v = slot ? Find_Vertex_Block(nVertices) : 0;
    const int f = v ? Find_Face_Block(nFaces) : 0;
    if (slot == 0 || v == 0 || f == 0 || nVertices < 0 || nFaces < 0) {
        Engine_Error(1);
        return 0;
    }
    Mesh3D& m = Meshes[slot];
    m.First_Vertex = v;
    m.Vertex_Count = nVertices;
    m.First_Face = f;
    m.Face_Count = nFaces;
    m.Scale = {1, 1, 1};
    m.Dirty = kVrai;
    m.Visible = kVrai;
    ++Liste_Meshes.Count;
    return slot;
}

// Later meshes move down one index, so parent links are corrected first: on deleting mesh 3, a
// parent of 3 becomes 0, 5 becomes 4 and 2 stays.
void Scene3D::Mesh_Delete(int m) {
    if (!meshIndexValid(m)) return;
    const int first = Liste_Meshes.First;
    const int last = List_Last(first, Liste_Meshes.Count);
    for (int i = first; i <= last; ++i) {
        if (i == m) continue;
        int& parent = Meshes[i].Parent;
        if (parent == 0) continue;
        if (parent == m) parent = 0;
        if (parent > m) --parent;
    }
    for (int i = m; i < last; ++i) Meshes[i] = Meshes[i + 1];
    // Mesh_Create sets only some fields and counts on the rest of a free slot being at its
    // defaults.
    Meshes[last] = Mesh3D{};
    --Liste_Meshes.Count;
}

void Scene3D::Mesh_Delete_All_But(int keep) {
    // Going downwards keeps the index keep correct until it has been passed; deletions below it
    // then move the kept mesh to First. A keep of 0 deletes all meshes.
    for (int i = List_Last(Liste_Meshes.First, Liste_Meshes.Count); i >= Liste_Meshes.First; --i)
        if (i != keep) Mesh_Delete(i);
}

int Scene3D::Mesh_Clone(int m) {
    if (!inTable(m)) return 0;
    const int c = Mesh_Create(Meshes[m].Vertex_Count, Meshes[m].Face_Count);
    if (c == 0) return 0;
    const Mesh3D& src = Meshes[m];
    Mesh3D& dst = Meshes[c];
    // Faces hold absolute vertex indices, so they shift by the distance between the blocks. From a
    // block at 1 to one at 9, d is 8 and face 1, 2, 3 becomes 9, 10, 11.
    const int d = dst.First_Vertex - src.First_Vertex;
    for (int k = 0; k < src.Vertex_Count; ++k) Vertices[dst.First_Vertex + k] = Vertices[src.First_Vertex + k];
    for (int k = 0; k < src.Face_Count; ++k) {
        Face3D face = Faces[src.First_Face + k];
        face.V0 += d;
        face.V1 += d;
        face.V2 += d;
        Faces[dst.First_Face + k] = face;
    }
    // Copying the whole record also overwrites where the clone's blocks begin, so both starts are
    // saved and put back; otherwise two meshes would share one block.
    const int firstVertex = dst.First_Vertex, firstFace = dst.First_Face;
    dst = src;
    dst.First_Vertex = firstVertex;
    dst.First_Face = firstFace;
    return c;
}

// Moves a mesh into the first gaps that fit, or to the tail. Original and copy exist together for
// a moment, so there must be room for both; on failure the original is untouched.
int Scene3D::Mesh_Compact(int m) {
    const int c = Mesh_Clone(m);
    if (c == 0) return 0;
    Mesh_Delete(m);
    // The clone took the last slot, and deleting the lower index m moved it down by one.
    return c - 1;
}

bool Scene3D::Vertex_In_Mesh(int v, int m) const {
    if (!inTable(m)) return false;
    const Mesh3D& mesh = Meshes[m];
    return v >= mesh.First_Vertex && v <= List_Last(mesh.First_Vertex, mesh.Vertex_Count);
}

bool Scene3D::Face_Uses_Vertex(int v, int f) const {
    if (!inTable(f)) return false;
    const Face3D& face = Faces[f];
    return face.V0 == v || face.V1 == v || face.V2 == v;
}

bool Scene3D::Face_In_Mesh(int f, int m) const {
    if (!inTable(m)) return false;
    const Mesh3D& mesh = Meshes[m];
    return f >= mesh.First_Face && f <= List_Last(mesh.First_Face, mesh.Face_Count);
}

// Only the faces of the owning mesh move down, so the blocks of other meshes keep their place and
// the freed entry at the end becomes part of a gap.
void Scene3D::Face_Delete(int f) {
    const int first = Liste_Meshes.First;
    const int last = List_Last(first, Liste_Meshes.Count);
    for (int i = first; i <= last; ++i) {
        if (!Face_In_Mesh(f, i)) continue;
        Mesh3D& mesh = Meshes[i];
        const int end = List_Last(mesh.First_Face, mesh.Face_Count);
        for (int k = f; k < end; ++k) Faces[k] = Faces[k + 1];
        Faces[end] = Face3D{};
        --mesh.Face_Count;
    }
}

// Closes the vertex block and then repairs the faces of the owning mesh. With replacement 0, faces
// using v are deleted; otherwise they are redirected. The replacement is given in the numbering
// from before the deletion.
void Scene3D::Vertex_Delete(int v, int replacement) {
    const int first = Liste_Meshes.First;
    const int last = List_Last(first, Liste_Meshes.Count);
    for (int i = first; i <= last; ++i) {
        if (!Vertex_In_Mesh(v, i)) continue;
        Mesh3D& mesh = Meshes[i];
        const int end = List_Last(mesh.First_Vertex, mesh.Vertex_Count);
        for (int k = v; k < end; ++k) Vertices[k] = Vertices[k + 1];
        Vertices[end] = Point3D{};
        --mesh.Vertex_Count;

        // Runs backwards because Face_Delete pulls the later faces down; those have already been
        // renumbered and must not be lowered twice.
        for (int f = List_Last(mesh.First_Face, mesh.Face_Count); f >= mesh.First_Face; --f) {
            Face3D& face = Faces[f];
            if (Face_Uses_Vertex(v, f)) {
                if (replacement == 0) {
                    Face_Delete(f);
                    continue;
                }
                for (int* index : {&face.V0, &face.V1, &face.V2})
                    if (*index == v) *index = replacement;
            }
            // Must follow the redirection, so that the replacement is renumbered as well: with v =
            // 5 and replacement 8, an index 5 becomes 8 and then 7, while replacement 3 stays 3.
            for (int* index : {&face.V0, &face.V1, &face.V2})
                if (*index > v) --*index;
        }
    }
}

// Welding comes before the test for equal indices because it can collapse a face onto one vertex
// twice. Block ends are recomputed through the lambdas, as each deletion shrinks the mesh.
void Scene3D::Mesh_Clean(int m) {
    if (!inTable(m)) return;
    Mesh3D& mesh = Meshes[m];
    const int fv = mesh.First_Vertex;
    auto lastVertex = [&] { return List_Last(mesh.First_Vertex, mesh.Vertex_Count); };
    auto lastFace = [&] { return List_Last(mesh.First_Face, mesh.Face_Count); };

    // 1. Weld: at most one vertex into a per step.
    for (int a = lastVertex(); a >= fv; --a) {
        if (a > lastVertex()) continue;
        // Deleting a lower k moves the survivor to a - 1, which the next step visits, so clusters
        // merge fully. Three equal vertices 1, 2, 3: a = 3 absorbs 1 and becomes 2, then a = 2
        // absorbs the remaining 1.
        for (int k = fv; k <= lastVertex(); ++k) {
            if (k != a && Point3D_Distance(Vertices[k], Vertices[a]) < kSoudure) {
                Vertex_Delete(k, a);
                break;
            }
        }
    }
    // 2. Vertices that no face uses.
    for (int a = lastVertex(); a >= fv; --a) {
        bool used = false;
        for (int f = mesh.First_Face; f <= lastFace() && !used; ++f) used = Face_Uses_Vertex(a, f);
        // No face uses this vertex, so the 0 deletes no face and the call just renumbers the
        // higher indices.
        if (!used) Vertex_Delete(a, 0);
    }
    // 3. Faces with an index outside the vertex block (0 included).
    for (int f = lastFace(); f >= mesh.First_Face; --f) {
        const Face3D& face = Faces[f];
        if (!Vertex_In_Mesh(face.V0, m) || !Vertex_In_Mesh(face.V1, m) || !Vertex_In_Mesh(face.V2, m)) Face_Delete(f);
    }
    // 4. Faces with two equal indices.
    for (int f = lastFace(); f >= mesh.First_Face; --f) {
        const Face3D& face = Faces[f];
        if (face.V0 == face.V1 || face.V1 == face.V2 || face.V2 == face.V0) Face_Delete(f);
    }
    // 5. Faces with an index 0.
    for (int f = lastFace(); f >= mesh.First_Face; --f) {
        const Face3D& face = Faces[f];
        if (face.V0 == 0 || face.V1 == 0 || face.V2 == 0) Face_Delete(f);
    }
}

Point3D Scene3D::Mesh_Max(int m) const {
    if (!inTable(m)) return {};
    const Mesh3D& mesh = Meshes[m];
    // Starting from a real vertex rather than zero gives the right result when all coordinates are
    // negative.
    Point3D p = Vertices[mesh.First_Vertex];
    for (int k = mesh.First_Vertex; k <= List_Last(mesh.First_Vertex, mesh.Vertex_Count); ++k) {
        p.X = std::max(p.X, Vertices[k].X);
        p.Y = std::max(p.Y, Vertices[k].Y);
        p.Z = std::max(p.Z, Vertices[k].Z);
    }
    return p;
}

Point3D Scene3D::Mesh_Min(int m) const {
    if (!inTable(m)) return {};
    const Mesh3D& mesh = Meshes[m];
    Point3D p = Vertices[mesh.First_Vertex];
    for (int k = mesh.First_Vertex; k <= List_Last(mesh.First_Vertex, mesh.Vertex_Count); ++k) {
        p.X = std::min(p.X, Vertices[k].X);
        p.Y = std::min(p.Y, Vertices[k].Y);
        p.Z = std::min(p.Z, Vertices[k].Z);
    }
    return p;
}

// This is the middle of the bounding box, not the average of the vertices, so dense regions do not
// pull it.
Point3D Scene3D::Mesh_Center(int m) const { return Point3D_Scale(Point3D_Add(Mesh_Max(m), Mesh_Min(m)), 0.5f); }

void Scene3D::Mesh_Center_Origin(int m) {
    Mesh_Transform(m, Matrix_Translation(Point3D_Scale(Mesh_Center(m), -1)));
}

// Overwrites the stored vertices, so successive calls accumulate.
void Scene3D::Mesh_Transform(int m, const Matrix4& matrix) {
    if (!inTable(m)) return;
    const Mesh3D& mesh = Meshes[m];
    for (int k = mesh.First_Vertex; k <= List_Last(mesh.First_Vertex, mesh.Vertex_Count); ++k)
        Vertices[k] = Point3D_Transform(Vertices[k], matrix);
}

void Scene3D::Mesh_Set_Color(int m, Color3 colour, float reflexion) {
    if (!inTable(m)) return;
    const Mesh3D& mesh = Meshes[m];
    for (int f = mesh.First_Face; f <= List_Last(mesh.First_Face, mesh.Face_Count); ++f) {
        Faces[f].Couleur = colour;
        Faces[f].Reflexion = reflexion;
    }
}

int Scene3D::Camera_Create() {
    const int slot = Free_Camera_Slot();
    if (slot == 0) {
        Engine_Error(2);
        return 0;
    }
    // The slot is not counted yet, which works because Camera_Set_FOV checks only the table
    // bounds.
    Camera_Set_FOV(slot, DegreeToRadian(60));
    Camera3D& c = Cameras[slot];
    c.Near = 1.0f;
    c.Far = 1600.0f;
    c.Fog_Start = 1.0f;
    c.Fog_End = 1600.0f;
    c.Dirty = kVrai;
    ++Liste_Cameras.Count;
    return slot;
}

void Scene3D::Camera_Set_FOV(int c, float angle) {
    // Stores the tangent of the half angle: 60 degrees gives tan 30, about 0.577.
    if (inTable(c)) Cameras[c].Tan_FOV = std::tan(angle / 2);
}

void Scene3D::Camera_Orbit(int c, Point3D target, float distance, float yaw, float pitch) {
    if (!inTable(c)) return;
    // The same pitch and negated yaw feed both this direction and the rotation below; they must
    // agree for the camera to face the target. With dir 0, 0, 1, distance 10 and the target at the
    // origin, the position is 0, 0, -10.
    const Point3D dir = Point3D_From_Angles({0, pitch, -yaw});
    Camera3D& cam = Cameras[c];
    cam.Position = Point3D_Add(target, Point3D_Scale(dir, -distance));
    cam.Rot_X = pitch;
    cam.Rot_Y = -yaw;
    cam.Dirty = kVrai;
}

namespace {
// Removes record r of a packed table: the later records move down one place,
// the last used record is cleared.
template <class T>
void deleteRecord(std::vector<T>& table, List3D& range, int r) {
    const int last = List_Last(range.First, range.Count);
    if (r < range.First || r > last || !inTable(r)) return;
    for (int i = r; i < last; ++i) table[i] = table[i + 1];
    // Camera_Create and Light_Create fill only part of a record, so a freed one must return to its
    // defaults before reuse.
    table[last] = T{};
    --range.Count;
}
} // namespace

void Scene3D::Camera_Delete(int c) { deleteRecord(Cameras, Liste_Cameras, c); }

void Scene3D::Camera_Delete_All_But(int keep) {
    for (int i = List_Last(Liste_Cameras.First, Liste_Cameras.Count); i >= Liste_Cameras.First; --i)
        if (i != keep) Camera_Delete(i);
}

int Scene3D::Light_Create() {
    const int slot = Free_Light_Slot();
    if (slot == 0) {
        Engine_Error(3);
        return 0;
    }
    Light3D& l = Lights[slot];
    l.Couleur = Color_From_Long(16777215);
    l.Range_Start = 1.0f;
    l.Range_End = 1600.0f;
    l.Enabled = kVrai;
    ++Liste_Lights.Count;
    return slot;
}

void Scene3D::Light_Delete(int l) { deleteRecord(Lights, Liste_Lights, l); }

void Scene3D::Light_Delete_All_But(int keep) {
    for (int i = List_Last(Liste_Lights.First, Liste_Lights.Count); i >= Liste_Lights.First; --i)
        if (i != keep) Light_Delete(i);
}

// Each argument is the index to keep, with 0 keeping none. A kept record ends at the First of its
// list, so its old index no longer holds, and a kept mesh loses its link to a deleted parent.
void Scene3D::Scene_Clear(int mesh, int camera, int light) {
    Mesh_Delete_All_But(mesh);
    Camera_Delete_All_But(camera);
    Light_Delete_All_But(light);
}

} // namespace vx::v3d
