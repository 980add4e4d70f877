#include "render.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vx::v3d {

namespace {

int lastOf(const List3D& l) { return List_Last(l.First, l.Count); }
bool inTable(int i) { return i >= 0 && i <= kDernierIndex; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

// ---------------------------------------------------------------- sorting

void SingleSort(std::vector<float>& keys, std::vector<int>& values, int first, int last) {
    if (last <= first) return;
    // Heap sort: in place, bounded time whatever the keys (NaN included).
    const int n = last - first + 1;
    auto less = [&](int a, int b) { return keys[first + a] < keys[first + b]; };
    auto swapAt = [&](int a, int b) {
        std::swap(keys[first + a], keys[first + b]);
        std::swap(values[first + a], values[first + b]);
    };
    auto siftDown = [&](int root, int end) {
        while (2 * root + 1 < end) {
            int child = 2 * root + 1;
            if (child + 1 < end && less(child, child + 1)) ++child;
            if (!less(root, child)) return;
            swapAt(root, child);
            root = child;
        }
    };
    for (int i = n / 2 - 1; i >= 0; --i) siftDown(i, n);
    for (int end = n - 1; end > 0; --end) {
        swapAt(0, end);
        siftDown(0, end);
    }
}

// ---------------------------------------------------------------- stages

void Update_Meshes(Scene3D& s) {
    const int first = s.Liste_Meshes.First, last = lastOf(s.Liste_Meshes);
    for (int i = first; i <= last; ++i) {
        Mesh3D& m = s.Meshes[i];
        if (inTable(m.Parent) && s.Meshes[m.Parent].Dirty == kVrai) m.Dirty = kVrai;
    }
    // A parent's world matrix is made before its children's, whatever their
    // order in the list: a child never takes its parent's matrix of the
    // picture before (the first picture of a scene then equals the next).
    std::vector<int> ordre;
    std::vector<char> place(std::size_t(std::max(0, last - first + 1)), 0);
    auto ajoute = [&](auto& self, int i, int profondeur) -> void {
        if (i < first || i > last || place[std::size_t(i - first)] || profondeur > last - first + 1) return;
        const int parent = s.Meshes[i].Parent;
        if (inTable(parent) && parent != i) self(self, parent, profondeur + 1);
        if (place[std::size_t(i - first)]) return;
        place[std::size_t(i - first)] = 1;
        ordre.push_back(i);
    };
    for (int i = first; i <= last; ++i) ajoute(ajoute, i, 0);
    for (int i : ordre) {
        Mesh3D& m = s.Meshes[i];
        if (m.Dirty != kVrai) continue;
        m.Dirty = kFaux;
        Matrix4 w = Matrix_Identity();
        w = Matrix_Multiply(w, Matrix_Scale(m.Scale));
        w = Matrix_Multiply(w, Matrix_Rotation(3, m.Rot_Z));
        w = Matrix_Multiply(w, Matrix_Rotation(1, m.Rot_X));
        w = Matrix_Multiply(w, Matrix_Rotation(2, m.Rot_Y));
        w = Matrix_Multiply(w, Matrix_Translation(m.Position));
        if (inTable(m.Parent)) {
            const Matrix4& parent = s.Meshes[m.Parent].World;
            if (!Matrix_Equal(parent, Matrix_Zero())) w = Matrix_Multiply(w, parent);
        }
        m.World = w;
    }
    for (int i = first; i <= last; ++i) {
        const Mesh3D& m = s.Meshes[i];
        for (int j = m.First_Vertex; j <= List_Last(m.First_Vertex, m.Vertex_Count); ++j)
            if (inTable(j)) s.World_Vertices[j] = Point3D_Transform(s.Vertices[j], m.World);
    }
}

void Update_Camera(Scene3D& s, int c) {
    if (!inTable(c)) return;
    Camera3D& cam = s.Cameras[c];
    for (int i = s.Liste_Meshes.First; i <= lastOf(s.Liste_Meshes); ++i) {
        if (cam.Dirty == kVrai) {
            cam.Dirty = kFaux;
            Matrix4 v = Matrix_Identity();
            v = Matrix_Multiply(v, Matrix_Rotation(3, cam.Rot_Z));
            v = Matrix_Multiply(v, Matrix_Rotation(1, cam.Rot_X));
            v = Matrix_Multiply(v, Matrix_Rotation(2, cam.Rot_Y));
            v = Matrix_Multiply(v, Matrix_Translation(cam.Position));
            bool singular = false;
            cam.View = Matrix_Inverse(v, &singular);
            if (singular) s.Engine_Error(4);
        }
        const Mesh3D& m = s.Meshes[i];
        for (int j = m.First_Vertex; j <= List_Last(m.First_Vertex, m.Vertex_Count); ++j)
            if (inTable(j)) s.Camera_Vertices[j] = Point3D_Transform(s.World_Vertices[j], cam.View);
    }
}

Matrix4 Projection_Matrix(Scene3D& s, float p, float nearDist, float farDist, float sx, float sy, float cx, float cy,
                          int ortho, float k) {
    if (nearDist <= 0 || farDist <= nearDist) {
        s.Engine_Error(4);
        return Matrix_Zero();
    }
    if (ortho == 0) {
        const float t = p / nearDist;
        return Matrix_From_Rows({sx, 0, 0, 0}, {0, -sy, 0, 0},
                                {t * cx, t * cy, farDist * p / ((farDist - nearDist) * nearDist), t},
                                {0, 0, -farDist * p / (farDist - nearDist), 0});
    }
    return Matrix_From_Rows({k, 0, 0, 0}, {0, -k, 0, 0}, {0, 0, 1 / (farDist - nearDist), 0},
                            {cx, cy, -nearDist / (farDist - nearDist), 1});
}

void Project_Vertices(Scene3D& s, const Picture& picture, int c) {
    if (!inTable(c)) return;
    const Camera3D& cam = s.Cameras[c];
    const float w = float(picture.width()), h = float(picture.height());
    const float cx = w / 2, cy = h / 2, scale = std::max(w / 2, h / 2);
    const Matrix4 m = Projection_Matrix(s, cam.Near * cam.Tan_FOV, cam.Near, cam.Far, scale, scale, cx, cy, cam.Ortho,
                                        cam.Ortho_Scale);
    for (int i = s.Liste_Meshes.First; i <= lastOf(s.Liste_Meshes); ++i) {
        const Mesh3D& mesh = s.Meshes[i];
        if (mesh.Visible != kVrai) continue;
        for (int j = mesh.First_Vertex; j <= List_Last(mesh.First_Vertex, mesh.Vertex_Count); ++j) {
            if (!inTable(j)) continue;
            const Point4D q = Point4D_Transform(s.Camera_Vertices[j], m);
            if (q.W != 0) s.Screen_Vertices[j] = Point3D_Scale({q.X, q.Y, q.Z}, 1 / q.W);
        }
    }
}

Point3D Face_Center(const Scene3D& s, int f) {
    const Face3D& face = s.Faces[f];
    const Point3D sum = Point3D_Add(Point3D_Add(s.World_Vertices[face.V0], s.World_Vertices[face.V1]), s.World_Vertices[face.V2]);
    return Point3D_Scale(sum, 1.0f / 3);
}

Point3D Face_Normal(const Scene3D& s, int f) {
    const Face3D& face = s.Faces[f];
    const Point3D w0 = s.World_Vertices[face.V0];
    return Point3D_Cross(Point3D_Sub(s.World_Vertices[face.V1], w0), Point3D_Sub(s.World_Vertices[face.V2], w0));
}

int Cull_Sort(Scene3D& s, int c) {
    const Camera3D& cam = s.Cameras[c];
    const Point3D d = Point3D_Sub(cam.Position, Point3D_From_Angles({cam.Rot_Z, cam.Rot_X, cam.Rot_Y}));
    int n = 0;
    auto vertexOk = [&](int v) { return inTable(v); };
    for (int i = s.Liste_Meshes.First; i <= lastOf(s.Liste_Meshes); ++i) {
        const Mesh3D& mesh = s.Meshes[i];
        if (mesh.Visible != kVrai) continue;
        for (int f = mesh.First_Face; f <= List_Last(mesh.First_Face, mesh.Face_Count); ++f) {
            if (!inTable(f)) continue;
            const Face3D& face = s.Faces[f];
            if (!vertexOk(face.V0) || !vertexOk(face.V1) || !vertexOk(face.V2)) continue;
            const float z0 = s.Screen_Vertices[face.V0].Z, z1 = s.Screen_Vertices[face.V1].Z,
                        z2 = s.Screen_Vertices[face.V2].Z;
            if (!(z0 > 0 && z0 < 1 && z1 > 0 && z1 < 1 && z2 > 0 && z2 < 1)) continue;
            if (cam.Ortho != kVrai) {
                bool inside = true;
                for (int v : {face.V0, face.V1, face.V2}) {
                    const Point3D p = s.Camera_Vertices[v];
                    if (!(std::fabs(p.X) < p.Z * cam.Tan_FOV && std::fabs(p.Y) < p.Z * cam.Tan_FOV)) inside = false;
                }
                if (!inside) continue;
            }
            const Point3D normal = Face_Normal(s, f);
            // A face without area (the view's empty marker box) shows nothing
            // and has no side: never drawn, back faces or not.
            if (!(normal.X * normal.X + normal.Y * normal.Y + normal.Z * normal.Z > 0)) continue;
            const float a = Point3D_Cos_Angle(Point3D_Sub(cam.Position, Face_Center(s, f)), normal);
            const float b = Point3D_Cos_Angle(d, normal);
            const bool devant = a > 0 || (cam.Ortho == kVrai && b > 0);
            if (!devant && cam.Back_Faces != kVrai) continue;
            // Farthest first. A face turned away from the camera lies behind
            // the front faces of its own closed surface even where their
            // depths mix (a thin wing): back faces are all drawn first.
            s.Depth_Keys[n] = -(z1 + z0 + z2) - (devant ? 0.0f : 4.0f);
            s.Draw_List[n] = f;
            ++n;
        }
    }
    for (int k = n; k < int(s.Draw_List.size()) && s.Draw_List[k] != 0; ++k) s.Draw_List[k] = 0;
    SingleSort(s.Depth_Keys, s.Draw_List, 0, n - 1);
    return n;
}

Color3 Shade_Point(Scene3D& s, Point3D p, Point3D n, int f, int c) {
    const Camera3D& cam = s.Cameras[c];
    const Face3D& face = s.Faces[f];
    Color3 sum{0, 0, 0};
    float sp = 0;
    for (int i = s.Liste_Lights.First; i <= lastOf(s.Liste_Lights); ++i) {
        const Light3D& l = s.Lights[i];
        if (l.Enabled != kVrai) continue;
        float k = 1;
        if (l.Spot_Outer > 0) {
            k = std::max(0.0f, Point3D_Cos_Angle(Point3D_From_Angles(l.Angles), Point3D_Sub(p, l.Position)));
            if (l.Spot_Outer != l.Spot_Inner) k = clamp01((l.Spot_Outer - k) / (l.Spot_Outer - l.Spot_Inner));
            else s.Engine_Error(5);
        }
        const float d = std::max(0.0f, Point3D_Cos_Angle(Point3D_Sub(l.Position, p), n));
        if (cam.Specular == kVrai) {
            const Point3D r = Point3D_Reflect(Point3D_Sub(p, l.Position), n);
            sp = std::max(0.0f, Point3D_Cos_Angle(r, Point3D_Sub(cam.Position, p)));
        }
        float a = 1;
        if (cam.Attenuation == kVrai) {
            if (l.Range_End != l.Range_Start)
                a = clamp01((l.Range_End - Point3D_Distance(p, l.Position)) / (l.Range_End - l.Range_Start));
            else s.Engine_Error(5);
        }
        const Color3 contribution =
            cam.Color_Mode == kVrai
                ? Color_Scale(Color_Add(Color_Scale(face.Couleur, d), Color_Scale(l.Couleur, sp * face.Reflexion)), k * a)
                : Color_Scale(l.Couleur, (sp * face.Reflexion + d) * a * k);
        sum = Color_Add(sum, contribution);
    }
    sum.R = std::min(sum.R, 255);
    sum.G = std::min(sum.G, 255);
    sum.B = std::min(sum.B, 255);
    float g = 1;
    if (cam.Attenuation == kVrai) {
        if (cam.Fog_End != cam.Fog_Start)
            g = clamp01((cam.Fog_End - Point3D_Distance(p, cam.Position)) / (cam.Fog_End - cam.Fog_Start));
        else s.Engine_Error(4);
    }
    if (cam.Color_Mode == kVrai) return Color_Lerp(cam.Fog_Color, sum, g);
    return Color_Lerp(cam.Fog_Color, Color_Lerp(face.Couleur, sum, face.Reflexion), g);
}

// ---------------------------------------------------------------- drawing

namespace {

QRgb rgb(Color3 c) { return qRgb(c.R & 255, c.G & 255, c.B & 255); }

QPainter::CompositionMode composition(int drawMode) {
    switch (drawMode) {
    case kMergePen: return QPainter::RasterOp_SourceOrDestination;
    case kInvert: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The painter of the render, or one opened for a single call.
class Peintre {
public:
    explicit Peintre(Picture& p) : picture_(p) {
        if (!p.painter) {
            own_.emplace(&p.image);
            own_->setRenderHint(QPainter::Antialiasing, false);
            p.painter = &*own_;
        }
    }
    ~Peintre() {
        if (own_) picture_.painter = nullptr;
    }
    QPainter& operator*() const { return *picture_.painter; }
    QPainter* operator->() const { return picture_.painter; }

private:
    Picture& picture_;
    std::optional<QPainter> own_;
};

QPoint screen(const Scene3D& s, int v) {
    const ScreenPoint p = Vec_To_Point(s.Screen_Vertices[v]);
    return {p.x, p.y};
}

// One row's run of pixels inside a triangle: columns lo to hi of row y, the
// three edge values (twice the areas opposite corners a, b, c) at the centre
// of pixel lo and their steps from one pixel to the next.
struct Run {
    int y, lo, hi;
    double w0, w1, w2;
    double d0, d1, d2;
};

// Pixels whose centres lie inside the triangle, with a top-left rule so that
// triangles sharing an edge share no pixel and leave no gap between them.
// `plot` receives each row's run, the doubled area and whether b and c were
// swapped to turn the triangle counter-clockwise.
template <class Plot>
void scanTriangle(QPoint a, QPoint b, QPoint c, int width, int height, Plot plot) {
    const double area = double(b.x() - a.x()) * (c.y() - a.y()) - double(b.y() - a.y()) * (c.x() - a.x());
    if (area == 0) return;
    if (area < 0) std::swap(b, c);
    const double total = std::fabs(area);
    auto edge = [](QPoint p, QPoint q, double x, double y) {
        return double(q.x() - p.x()) * (y - p.y()) - double(q.y() - p.y()) * (x - p.x());
    };
    auto topLeft = [](QPoint p, QPoint q) { return (p.y() == q.y() && q.x() < p.x()) || q.y() > p.y(); };
    const bool tl0 = topLeft(b, c), tl1 = topLeft(c, a), tl2 = topLeft(a, b);
    const int x0 = std::max(0, std::min({a.x(), b.x(), c.x()})), x1 = std::min(width - 1, std::max({a.x(), b.x(), c.x()}));
    const int y0 = std::max(0, std::min({a.y(), b.y(), c.y()})), y1 = std::min(height - 1, std::max({a.y(), b.y(), c.y()}));
    // Each edge's test is monotonic along a row, so the pixels of a row that
    // pass all three form one run: its ends are found from each edge's
    // crossing and settled with the exact test, and only the run is visited.
    // An edge's value at (X, Y) is dx (Y - p.y) - dy (X - p.x): along a row,
    // base - dy X, every term a whole number of halves, so exact.
    struct Bord {
        double px, py, dx, dy, inverse;
        bool tl;
    };
    auto bord = [](QPoint p, QPoint q, bool tl) {
        const double dx = q.x() - p.x(), dy = q.y() - p.y();
        return Bord{double(p.x()), double(p.y()), dx, dy, dy == 0 ? 0 : 1 / dy, tl};
    };
    const Bord bords[3] = {bord(b, c, tl0), bord(c, a, tl1), bord(a, b, tl2)};
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        int lo = x0, hi = x1;
        for (const Bord& e : bords) {
            if (lo > hi) break;
            const double base = e.dx * (py - e.py) + e.dy * e.px;
            // Pixel x passes when its centre's value is above 0, or 0 on a top or left edge.
            auto inside = [&](int x) {
                const double w = base - e.dy * (x + 0.5);
                return w > 0 || (w == 0 && e.tl);
            };
            if (e.dy == 0) {
                if (!inside(lo)) lo = hi + 1;
                continue;
            }
            // An estimate of the crossing, in pixel columns; from it step back
            // while the pixel before passes too, then on while it fails.
            const double crossing = base * e.inverse - 0.5;
            if (e.dy < 0) {   // the value grows along the row
                int x = int(std::max(double(lo), std::min(double(hi) + 1, std::floor(crossing))));
                while (x > lo && inside(x - 1)) --x;
                while (x <= hi && !inside(x)) ++x;
                lo = x;
            } else {
                int x = int(std::min(double(hi), std::max(double(lo) - 1, std::ceil(crossing))));
                while (x < hi && inside(x + 1)) ++x;
                while (x >= lo && !inside(x)) --x;
                hi = x;
            }
        }
        if (lo > hi) continue;
        // The edge values at the run's first pixel; along the run each grows
        // by a whole number per pixel.
        const Run r{y, lo, hi, edge(b, c, lo + 0.5, py), edge(c, a, lo + 0.5, py), edge(a, b, lo + 0.5, py),
                    -double(c.y() - b.y()), -double(a.y() - c.y()), -double(b.y() - a.y())};
        plot(r, total, area < 0);
    }
}

// floor(n / d) for d > 0.
std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d) < 0 ? q - 1 : q;
}

// A shaded triangle whose corners lie within a million pixels of the
// picture, with channels of at most 4096: the pixels that scanTriangle
// finds, each channel the corners' colours weighed by the pixel centre's
// barycentric coordinates and rounded half away from zero, exactly; found
// by walking the edges and the channels in whole numbers from row to row
// and pixel to pixel.
//
// In doubled units (pixel centres at odd numbers) an edge p -> q has the
// value W(x, y) = B(y) - 2 dy x, with B(y) = dx (2y + 1 - 2 p.y) - dy (1 -
// 2 p.x) growing by 2 dx a row; a pixel is inside when W >= t (t 0 on a
// top or left edge, else 1). So each edge bounds a row's run by floor((B -
// t) / 2|dy|), followed from row to row as a quotient and a remainder. A
// channel is floor(m / p) with m = 2 (c0 W0 + c1 W1 + c2 W2) + den and p =
// 2 den: m grows by a fixed amount a pixel and a row.
void gouraudEntier(QImage& img, QPoint a, QPoint b, QPoint c, Color3 c0, Color3 c1, Color3 c2) {
    std::int64_t area = std::int64_t(b.x() - a.x()) * (c.y() - a.y()) - std::int64_t(b.y() - a.y()) * (c.x() - a.x());
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        std::swap(c1, c2);
        area = -area;
    }
    const int width = img.width(), height = img.height();
    const int x0 = std::max(0, std::min({a.x(), b.x(), c.x()})), x1 = std::min(width - 1, std::max({a.x(), b.x(), c.x()}));
    const int y0 = std::max(0, std::min({a.y(), b.y(), c.y()})), y1 = std::min(height - 1, std::max({a.y(), b.y(), c.y()}));
    if (x0 > x1 || y0 > y1) return;

    struct Bord {
        std::int64_t B, pasB;   // B at the row, and its growth a row
        std::int64_t dy2;       // 2 dy: W falls by it a pixel
        int sens;               // 0 level, -1 bounds the run's start, +1 its end
        std::int64_t t;
        std::int64_t D, q, r, pasQ, pasR;   // (B - t) / D followed as q, r
    };
    auto bord = [y0](QPoint p, QPoint q) {
        const std::int64_t dx = q.x() - p.x(), dy = q.y() - p.y();
        const bool tl = (dy == 0 && dx < 0) || dy > 0;
        Bord e{};
        e.B = dx * (2 * std::int64_t(y0) + 1 - 2 * std::int64_t(p.y())) - dy * (1 - 2 * std::int64_t(p.x()));
        e.pasB = 2 * dx;
        e.dy2 = 2 * dy;
        e.t = tl ? 0 : 1;
        e.sens = dy == 0 ? 0 : dy > 0 ? 1 : -1;
        if (dy != 0) {
            e.D = 2 * (dy > 0 ? dy : -dy);
            e.q = floorDiv(e.B - e.t, e.D);
            e.r = e.B - e.t - e.q * e.D;
            e.pasQ = floorDiv(e.pasB, e.D);
            e.pasR = e.pasB - e.pasQ * e.D;
        }
        return e;
    };
    Bord bords[3] = {bord(b, c), bord(c, a), bord(a, b)};

    const std::int64_t den = 2 * area, p = 2 * den;
    const double inverse = 1.0 / double(p);
    // floor(m / p): estimated in floating point and settled exactly.
    auto floorP = [p, inverse](std::int64_t m) {
        std::int64_t q = std::int64_t(double(m) * inverse);
        while (q * p > m) --q;
        while ((q + 1) * p <= m) ++q;
        return q;
    };
    struct Canal {
        std::int64_t ligne, pasLigne, pasPixel;   // m at x = 0 of the row; its growth a row and a pixel
        std::int64_t pasQ, pasReste;              // the pixel step as a quotient and a remainder of p
    };
    auto canal = [&](int k0, int k1, int k2) {
        Canal k;
        k.ligne = 2 * (k0 * bords[0].B + k1 * bords[1].B + k2 * bords[2].B) + den;
        k.pasLigne = 2 * (k0 * bords[0].pasB + k1 * bords[1].pasB + k2 * bords[2].pasB);
        k.pasPixel = -2 * (k0 * bords[0].dy2 + k1 * bords[1].dy2 + k2 * bords[2].dy2);
        k.pasQ = floorP(k.pasPixel);
        k.pasReste = k.pasPixel - k.pasQ * p;
        return k;
    };
    Canal canaux[3] = {canal(c0.R, c1.R, c2.R), canal(c0.G, c1.G, c2.G), canal(c0.B, c1.B, c2.B)};
    auto octet = [](std::int64_t q) { return q < 0 ? 0 : q > 255 ? 255 : int(q); };
    // Inside the triangle the three weights are at least 0 and add up to 1:
    // with every corner's channel in 0 to 255 the blend stays there too.
    bool dansOctet = true;
    for (const Color3& k : {c0, c1, c2})
        for (int v : {k.R, k.G, k.B}) dansOctet = dansOctet && v >= 0 && v <= 255;

    const int stride = int(img.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<QRgb*>(img.bits());
    for (int y = y0; y <= y1; ++y) {
        std::int64_t lo = x0, hi = x1;
        for (Bord& e : bords) {
            if (e.sens == 0) {
                if (e.B < e.t) hi = lo - 1;
                e.B += e.pasB;
            } else {
                if (e.sens > 0) hi = std::min(hi, e.q);
                else lo = std::max(lo, -e.q);
                e.q += e.pasQ;
                e.r += e.pasR;
                if (e.r >= e.D) {
                    e.r -= e.D;
                    ++e.q;
                }
            }
        }
        if (lo <= hi) {
            std::int64_t q[3], reste[3];
            for (int k = 0; k < 3; ++k) {
                const std::int64_t m = canaux[k].ligne + canaux[k].pasPixel * lo;
                q[k] = floorP(m);
                reste[k] = m - q[k] * p;
            }
            QRgb* ligne = bits + y * stride;
            // The carry of each remainder without a branch: it comes about
            // half the time, at no pattern a predictor could follow.
            auto avance = [p](std::int64_t& q, std::int64_t& reste, const Canal& k) {
                reste += k.pasReste;
                const std::int64_t retenue = reste >= p;
                q += k.pasQ + retenue;
                reste -= p & -retenue;
            };
            if (dansOctet) {
                for (std::int64_t x = lo; x <= hi; ++x) {
                    ligne[x] = qRgb(int(q[0]), int(q[1]), int(q[2]));
                    for (int k = 0; k < 3; ++k) avance(q[k], reste[k], canaux[k]);
                }
            } else {
                for (std::int64_t x = lo; x <= hi; ++x) {
                    ligne[x] = qRgb(octet(q[0]), octet(q[1]), octet(q[2]));
                    for (int k = 0; k < 3; ++k) avance(q[k], reste[k], canaux[k]);
                }
            }
        }
        for (Canal& k : canaux) k.ligne += k.pasLigne;
    }
}

} // namespace

void Draw_Triangle_Flat(const Scene3D& s, Picture& picture, int f, Color3 colour) {
    picture.FillColor = rgb(colour);
    const Face3D& face = s.Faces[f];
    const QPoint points[3] = {screen(s, face.V0), screen(s, face.V1), screen(s, face.V2)};
    Peintre p(picture);
    p->setCompositionMode(composition(picture.DrawMode));
    p->setPen(picture.DrawStyle == kInvisible ? QPen(Qt::NoPen) : QPen(QColor(picture.ForeColor), 0));
    p->setBrush(picture.FillStyle == kTransparent ? QBrush(Qt::NoBrush) : QBrush(QColor(picture.FillColor)));
    p->drawPolygon(points, 3);
}

void Draw_Triangle_Gouraud(const Scene3D& s, Picture& picture, int f, Color3 c0, Color3 c1, Color3 c2) {
    const Face3D& face = s.Faces[f];
    QImage& img = picture.image;
    const QPoint a = screen(s, face.V0), b = screen(s, face.V1), c = screen(s, face.V2);
    // Within a million pixels of the picture every edge value and every
    // weighted sum of colours is a whole number well inside 2^63: the
    // channels are then computed exactly in whole numbers, rounded half away
    // from zero. Farther corners take the plain computation.
    constexpr int kLoin = 1 << 20;
    bool exact = true;
    for (const QPoint& p : {a, b, c})
        exact = exact && std::abs(p.x()) < kLoin && std::abs(p.y()) < kLoin;
    for (const Color3& k : {c0, c1, c2})
        exact = exact && std::abs(k.R) <= 4096 && std::abs(k.G) <= 4096 && std::abs(k.B) <= 4096;
    if (exact) {
        gouraudEntier(img, a, b, c, c0, c1, c2);
        return;
    }
    const int stride = int(img.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<QRgb*>(img.bits());
    // The colours belong to V0, V1, V2; the scan may swap the last two corners.
    scanTriangle(a, b, c, img.width(), img.height(), [&](const Run& r, double total, bool swapped) {
        const Color3& k1 = swapped ? c2 : c1;
        const Color3& k2 = swapped ? c1 : c2;
        QRgb* ligne = bits + r.y * stride;
        double w0 = r.w0, w1 = r.w1, w2 = r.w2;
        for (int x = r.lo; x <= r.hi; ++x, w0 += r.d0, w1 += r.d1, w2 += r.d2) {
            const double f0 = w0 / total, f1 = w1 / total, f2 = w2 / total;
            auto mix = [&](int ca, int cb, int cc) { return int(std::clamp(std::round(ca * f0 + cb * f1 + cc * f2), 0.0, 255.0)); };
            ligne[x] = qRgb(mix(c0.R, k1.R, k2.R), mix(c0.G, k1.G, k2.G), mix(c0.B, k1.B, k2.B));
        }
    });
}

void Draw_Scene(Scene3D& s, Picture& picture, int c) {
    Camera3D& cam = s.Cameras[c];
    const int mode = cam.Render_Mode;
    auto listed = [&](auto fn) {
        for (int k = 0; k < int(s.Draw_List.size()) && s.Draw_List[k] != 0; ++k) fn(s.Draw_List[k]);
    };
    switch (mode) {
    case 0:
    case 1:
        picture.DrawMode = kCopyPen;
        picture.DrawStyle = kSolid;
        picture.FillStyle = mode == 0 ? kTransparent : kSolid;
        picture.ForeColor = qRgb(255, 255, 255);
        if (mode == 1) listed([&](int f) { s.Face_Colors[f] = s.Faces[f].Couleur; });
        break;
    case 2:
    case 3:
        picture.DrawMode = mode == 2 ? kCopyPen : kMergePen;
        picture.DrawStyle = kInvisible;
        picture.FillStyle = kSolid;
        listed([&](int f) { s.Face_Colors[f] = Shade_Point(s, Face_Center(s, f), Face_Normal(s, f), f, c); });
        break;
    case 4:
        picture.DrawMode = kInvert;
        picture.DrawStyle = kSolid;
        picture.FillStyle = kTransparent;
        break;
    case 5:
        picture.DrawMode = kCopyPen;
        listed([&](int f) {
            const Face3D& face = s.Faces[f];
            for (int v : {face.V0, face.V1, face.V2}) s.Vertex_Normals[v] = {0, 0, 0};
        });
        listed([&](int f) {
            const Face3D& face = s.Faces[f];
            const Point3D n = Face_Normal(s, f);
            for (int v : {face.V0, face.V1, face.V2}) s.Vertex_Normals[v] = Point3D_Add(s.Vertex_Normals[v], n);
        });
        listed([&](int f) {
            const Face3D& face = s.Faces[f];
            for (int v : {face.V0, face.V1, face.V2})
                s.Vertex_Colors[v] = Shade_Point(s, s.World_Vertices[v], s.Vertex_Normals[v], f, c);
        });
        break;
    default:
        break;
    }

    // The shaded triangles are written straight into the image, before any
    // painter holds it.
    if (mode == 5) {
        listed([&](int f) {
            const Face3D& face = s.Faces[f];
            Draw_Triangle_Gouraud(s, picture, f, s.Vertex_Colors[face.V0], s.Vertex_Colors[face.V1], s.Vertex_Colors[face.V2]);
        });
    }
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    picture.painter = &painter;
    if (mode != 5) listed([&](int f) { Draw_Triangle_Flat(s, picture, f, s.Face_Colors[f]); });

    for (int i = s.Liste_Meshes.First; i <= lastOf(s.Liste_Meshes); ++i) {
        const Mesh3D& m = s.Meshes[i];
        if (m.Visible != kVrai || m.Face_Count != 1 || !inTable(m.First_Vertex)) continue;
        const float z = s.Screen_Vertices[m.First_Vertex].Z;
        if (!(z > 0 && z < 1)) continue;
        const QRgb colour = rgb(s.Faces[m.First_Face].Couleur);
        const QPoint p0 = screen(s, m.First_Vertex);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBrush(Qt::NoBrush);
        if (m.Vertex_Count == 1 && !m.Label.isEmpty()) {
            picture.ForeColor = colour;
            painter.setPen(QColor(colour));
            painter.drawText(QPoint(p0.x(), p0.y() + painter.fontMetrics().ascent()), m.Label);
        } else if (m.Vertex_Count == 1) {
            picture.DrawMode = kCopyPen;
            if (picture.image.rect().contains(p0)) picture.image.setPixel(p0, colour);
        } else if (m.Vertex_Count == 2) {
            picture.DrawMode = kCopyPen;
            picture.DrawStyle = kSolid;
            picture.ForeColor = colour;
            painter.setPen(QPen(QColor(colour), 0));
            painter.drawLine(p0, screen(s, m.First_Vertex + 1));
        } else if (m.Vertex_Count == 4) {
            picture.DrawMode = kCopyPen;
            picture.DrawStyle = kSolid;
            picture.ForeColor = colour;
            painter.setPen(QPen(QColor(colour), 0));
            QPainterPath path(p0);
            path.cubicTo(screen(s, m.First_Vertex + 1), screen(s, m.First_Vertex + 2), screen(s, m.First_Vertex + 3));
            painter.drawPath(path);
        }
    }
    picture.painter = nullptr;
}

void Render_Scene(Scene3D& s, Picture& picture, int camera) {
    if (!inTable(camera)) return;
    Update_Meshes(s);
    Update_Camera(s, camera);
    Project_Vertices(s, picture, camera);
    Cull_Sort(s, camera);
    Draw_Scene(s, picture, camera);
}

} // namespace vx::v3d
