#pragma once
// The scene store of the 3D views: fixed tables of vertices, faces, meshes,
// cameras and lights (10001 entries each; index 0 is never handed out and
// means "none"), allocated once, and the operations that create, delete,
// copy, compact and clean their records in place. The block form and the
// configuration form share the one store of the program (scene3d()).
//
// Booleans of the records are -1 (true) and 0 (false). Each mesh owns one
// contiguous block of Vertices and one of Faces; face indices are absolute
// vertex indices.
#include "view3d/math3d.h"

#include <QString>
#include <memory>
#include <vector>

namespace vx::v3d {

constexpr int kDernierIndex = 10000;   // last usable index of every table
constexpr int kVrai = -1;
constexpr int kFaux = 0;

struct Face3D {
    int V0 = 0, V1 = 0, V2 = 0;
    Color3 Couleur;
    float Reflexion = 0;
};

struct Mesh3D {
    int First_Vertex = 0;
    int Vertex_Count = 0;
    int First_Face = 0;
    int Face_Count = 0;     // 1 marks a special mesh drawn by its vertex count
    Point3D Scale;
    float Rot_Z = 0, Rot_X = 0, Rot_Y = 0;
    Point3D Position;
    int Parent = 0;
    int Dirty = 0;
    Matrix4 World;
    int Visible = 0;
    QString Label;
};

struct Camera3D {
    float Tan_FOV = 0;
    float Near = 0, Far = 0;
    float Fog_Start = 0, Fog_End = 0;
    float Rot_Z = 0, Rot_X = 0, Rot_Y = 0;
    Point3D Position;
    int Dirty = 0;
    Matrix4 View;
    int Back_Faces = 0;
    int Specular = 0;
    int Attenuation = 0;
    int Color_Mode = 0;
    Color3 Fog_Color;
    int Render_Mode = 0;
    int Ortho = 0;
    float Ortho_Scale = 0;
    QString Label;
};

struct Light3D {
    Color3 Couleur;
    float Range_Start = 0, Range_End = 0;
    Point3D Angles;
    Point3D Position;
    float Spot_Inner = 0, Spot_Outer = 0;
    int Enabled = 0;
    QString Label;
};

// The used range of a table: entries First to First + Count - 1.
struct List3D {
    int First = 0;
    int Count = 0;
};

int List_Last(int first, int count);

class Scene3D {
public:
    Scene3D();   // every table zeroed, First 0 and Count 0 (as at program start)

    // The tables, indexed 0 to 10000. One spare entry past the end stays
    // zero, so that the blocks of a mesh created after the highest block
    // (which may start at 10001) read as empty points.
    std::vector<Point3D> Vertices;
    std::vector<Face3D> Faces;
    std::vector<Mesh3D> Meshes;
    std::vector<Camera3D> Cameras;
    std::vector<Light3D> Lights;
    // Filled by the render.
    std::vector<Point3D> World_Vertices;
    std::vector<Point3D> Camera_Vertices;
    std::vector<Point3D> Screen_Vertices;
    std::vector<float> Depth_Keys;
    std::vector<int> Draw_List;
    std::vector<Point3D> Vertex_Normals;
    std::vector<Color3> Vertex_Colors;
    std::vector<Color3> Face_Colors;

    List3D Liste_Meshes, Liste_Cameras, Liste_Lights;

    // First = 1 for the three used ranges; the counts are kept. (The picture
    // box the view draws into is set up by the form.)
    void Engine_Init();

    int Free_Mesh_Slot() const;
    int Free_Camera_Slot() const;
    int Free_Light_Slot() const;
    int Find_Vertex_Block(int n) const;
    int Find_Face_Block(int n) const;

    int Mesh_Create(int nVertices, int nFaces);
    void Mesh_Delete(int m);
    void Mesh_Delete_All_But(int keep);
    int Mesh_Clone(int m);
    int Mesh_Compact(int m);
    void Mesh_Clean(int m);
    void Vertex_Delete(int v, int replacement);
    void Face_Delete(int f);
    bool Vertex_In_Mesh(int v, int m) const;
    bool Face_Uses_Vertex(int v, int f) const;
    bool Face_In_Mesh(int f, int m) const;
    Point3D Mesh_Max(int m) const;
    Point3D Mesh_Min(int m) const;
    Point3D Mesh_Center(int m) const;
    void Mesh_Center_Origin(int m);
    void Mesh_Transform(int m, const Matrix4& matrix);
    void Mesh_Set_Color(int m, Color3 colour, float reflexion);

    int Camera_Create();
    void Camera_Set_FOV(int c, float angle);
    void Camera_Delete(int c);
    void Camera_Delete_All_But(int keep);
    // Places camera c at `distance` from `target`, turned by yaw about the
    // vertical axis and raised by pitch; Rot_Z is left as it is.
    void Camera_Orbit(int c, Point3D target, float distance, float yaw, float pitch);

    int Light_Create();
    void Light_Delete(int l);
    void Light_Delete_All_But(int keep);

    void Scene_Clear(int mesh, int camera, int light);

    // Shows nothing; the last code stays readable (0: none yet).
    void Engine_Error(int code) { lastError_ = code; }
    int lastError() const { return lastError_; }

private:
    template <class Get>
    int findBlock(int n, Get blockOf) const;
    bool meshIndexValid(int m) const;
    int lastError_ = 0;
};

// The program's one scene store, created on first use and kept for the run.
Scene3D& scene3d();

} // namespace vx::v3d
