// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Things to draw: vertices, quadrilaterals, materials and vertex buffers.
// Positions are in the coordinates of the current 2D view and transform.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

using Texture_ID = unsigned int;

struct Vertex2f_Texture {
    Point2f position;
    Point2f texture_coordinate;
    Vertex2f_Texture() = default;
    Vertex2f_Texture(const Point2f& p, const Point2f& t) : position(p), texture_coordinate(t) {}
};

struct Vertex2f_Color {
    Point2f position;
    Color color;
    Vertex2f_Color() = default;
    Vertex2f_Color(const Point2f& p, const Color& c) : position(p), color(c) {}
};

// A texture name and a colour. The four-colour form keeps the lighting
// colours; flat 2D drawing uses the diffuse one.
class Material {
public:
    Material() = default;
    explicit Material(const String& texture, const Color& color = Color())
        : texture(texture), diffuse(color), ambient(color) {}
    Material(const Color& ambient_, const Color& diffuse_, const Color& specular_, const Color& emissive_, float power_,
             const String& texture_)
        : texture(texture_),
          diffuse(diffuse_),
          ambient(ambient_),
          specular(specular_),
          emissive(emissive_),
          power(power_) {}

    void set_Texture(const String& name) {
        texture = name;
        texture_id_known = false;
    }
    const String& get_Texture() const { return texture; }
    void set_Color(const Color& color) { diffuse = color; }
    const Color& get_Color() const { return diffuse; }
    const Color& get_Ambient() const { return ambient; }
    const Color& get_Specular() const { return specular; }
    const Color& get_Emissive() const { return emissive; }
    float get_Power() const { return power; }
    // The texture's handle, looked up from its name on first use; empty
    // when no texture is named. Drawing uses it, so no quad looks its
    // texture up by name.
    std::optional<Texture_ID> get_Texture_ID() const;

private:
    String texture;
    mutable Texture_ID texture_id = 0;
    mutable bool texture_id_known = false;
    Color diffuse;
    Color ambient;
    Color specular = Color(1, 0, 0, 0);
    Color emissive = Color(1, 0, 0, 0);
    float power = 1;
};

class Renderable {
public:
    virtual ~Renderable() = default;
    // Uses the material without owning it; it must outlive the drawing.
    // Without one, drawing uses the applied texture and the current colour.
    void lend_Material(const Material* material_) { material = material_; }
    const Material* get_Material() const { return material; }
    virtual void render() const = 0;

protected:
    const Material* material = nullptr;
};

// Vertices in the order top-left, bottom-left, bottom-right, top-right.
template <class Vertex>
class Quadrilateral : public Renderable {
public:
    Quadrilateral() = default;
    Quadrilateral(const Vertex& a_, const Vertex& b_, const Vertex& c_, const Vertex& d_)
        : a(a_), b(b_), c(c_), d(d_) {}
    void render() const override;

    Vertex a, b, c, d;
};

template <>
void Quadrilateral<Vertex2f_Texture>::render() const;
template <>
void Quadrilateral<Vertex2f_Color>::render() const;

// Quadrilaterals copied with the state of their material at the time.
class Vertex_Buffer : public Renderable {
public:
    void fax_Quadrilateral(const Quadrilateral<Vertex2f_Texture>& quad);
    void fax_Quadrilateral(const Quadrilateral<Vertex2f_Color>& quad);
    void clear() { quads.clear(); }
    std::size_t size() const { return quads.size(); }
    void render() const override;

private:
    struct Stored {
        std::array<Point2f, 4> position;
        std::array<Point2f, 4> texture_coordinate;
        std::array<Color, 4> color;
        bool per_vertex_color = false;
        bool has_material = false;
        Material material;
    };
    std::vector<Stored> quads;
};

// Draws the texture stretched over the rectangle; hflip mirrors it left to
// right.
void render_image(const String& texture_name, const Point2f& upper_left, const Point2f& lower_right, bool hflip = false,
                  const Color& color = Color());

}  // namespace Varno
