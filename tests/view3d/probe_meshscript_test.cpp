// vorlix-probe mesh-script: a script of operations on fresh tables and the
// summary it prints.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "../probe_support.h"

namespace {

// Runs the probe as a separate process on a script saved to a temporary file and returns the lines
// it printed. Results and errors carry the number of their script line, which is how the tests
// match output to input. An empty list means the file could not be opened or the run did not
// finish. In that case code is left as it was, so the tests start it at -1. The render test uses
// the same path with another command.
QStringList run(const QByteArray& script, const QStringList& options, int* code = nullptr,
                const QString& command = QStringLiteral("mesh-script")) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scene.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(script);
    // Closing flushes the script to disk before the other process opens it.
    f.close();
    const vxtest::ProbeRun r = vxtest::runProbe(QStringList{command, path} + options);
    if (!r.finished) return {};
    if (code) *code = r.code;
    return r.lines();
}

} // namespace

TEST(ProbeMeshScript, PrintsResultsCountsAndMeshes) {
    int code = -1;
    const QStringList out = run("# a box, a grid and a line\r\n"
                                "Mesh_Box 2 3,5 4\r\n"
                                "Mesh_Grid 10 20 2 4 0\n"
                                "Mesh_Line 0 0 0 1.5 0 0\n"
                                "Mesh_Transform 1 translation 1 0 0\n"
                                "Set mesh 3 Parent 1\n"
                                "Camera_Create\n"
                                "Light_Create\n"
                                "Mesh_Center 1\n"
                                "Vertex_In_Mesh 9 3\n",
                                {QStringLiteral("--faces")}, &code);
    EXPECT_EQ(code, 0);
    // The grid's first block is vertices 9 to 23; its compacted copy starts at 24, and its faces
    // at 29. The line then takes the freed vertices 9 and 10 and face 13. The totals are 8 + 15 +
    // 2 = 25 vertices and 12 + 16 + 1 = 29 faces. For face1 the last three numbers are the
    // unnormalised normal, 2 x 3.5 = 7 along -Z.
    for (const char* line : {"result2=1", "result3=2", "result4=3", "result7=1", "result8=1", "result9=2;1,75;2",
                             "result10=-1", "meshes=3", "cameras=1", "lights=1", "vertices=25", "faces=29",
                             "engine_error=0", "mesh1=1;8;1;12;0", "mesh1_min=1;0;0", "mesh1_max=3;3,5;4",
                             "mesh2=24;15;29;16;0", "mesh3=9;2;13;1;1", "mesh3_center=0,75;0;0", "face1=1;5;6;0;0;-7",
                             "face13=0;0;0;0;0;0"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(line))) << line << "\n" << out.join(u'\n').toStdString();
}

TEST(ProbeMeshScript, VerticesAndErrors) {
    int code = -1;
    const QStringList out = run("Mesh_Cylinder 5 10 0\nMesh_Create 1 0\nVertex 1 1 2 3\nNo_Such_Thing 1\n",
                                {QStringLiteral("--vertices")}, &code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("result1=0")));
    EXPECT_TRUE(out.contains(QStringLiteral("result2=1")));
    EXPECT_TRUE(out.contains(QStringLiteral("vertex1=1;2;3")));
    EXPECT_TRUE(out.contains(QStringLiteral("engine_error=1")));
    // Only the key is matched, so the wording of the message may change.
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const QString& l) { return l.startsWith(QLatin1String("error4=")); }));
}

TEST(ProbeRender, DrawsTheSceneIntoAPictureAndReadsItsPixels) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("scene.png"));
    int code = -1;
    // The shift puts the box astride the Z axis with its front side at z = 8. The other sides are
    // hidden from the eye, which leaves the two front triangles as drawn=2. A reflexion of 0.5
    // under the white light gives the mean of red and white, 255;128;128.
    const QStringList out = run("Mesh_Box 2 2 2\nMesh_Transform 1 translation -1 -1 8\nCamera_Create\nLight_Create\n"
                                "Set camera 1 Render_Mode 2\nMesh_Set_Color 1 255 0 0 0,5\n",
                                {QStringLiteral("--size"), QStringLiteral("100x100"), QStringLiteral("--out"), png,
                                 QStringLiteral("--background"), QStringLiteral("0,0,64"), QStringLiteral("--pixel"),
                                 QStringLiteral("50,50"), QStringLiteral("--pixel"), QStringLiteral("5,5")},
                                &code, QStringLiteral("render"));
    EXPECT_EQ(code, 0);
    for (const char* line : {"drawn=2", "Render_Mode=2", "engine_error=0", "pixel=50;50;255;128;128", "pixel=5;5;0;0;64"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(line))) << line << "\n" << out.join(u'\n').toStdString();
    // A picture that fails to load has size 0 x 0, so this also catches a missing file.
    EXPECT_TRUE(QImage(png).size() == QSize(100, 100));
}
