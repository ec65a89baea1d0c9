/*
 * Builds and selects the OpenGL programs that materials need. A material is reduced to four flags,
 * which serve both as the key of the program cache and as the defines put before the shared
 * sources. A program is compiled the first time its flags occur; after that, only its values,
 * textures and blending are set. An OpenGL context must be current throughout, including when the
 * programs are deleted.
 */
#include "engine/render/shaders.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <epoxy/gl.h>

#include "engine/render/texture.h"

namespace drunvald {
namespace {

// Positions arrive in pixels from the top left and leave in OpenGL's range of -1 to 1 with y
// upwards. At 800 by 600, pixel 0, 0 becomes -1, 1 and pixel 400, 300 becomes 0, 0.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texturePosition;
layout(location = 2) in vec4 vertexColor;
// The same for every vertex of a frame. As an attribute it is set once, not once for each program.
layout(location = 3) in vec2 screenSize;
uniform mat3x2 pixelsToMask;
out vec2 uv;
out vec4 tint;
#ifdef MASK
out vec2 maskUv;
#endif

void main() {
    uv = texturePosition;
    tint = vertexColor;
#ifdef MASK
    maskUv = pixelsToMask * vec3(position, 1.0);
#endif
    gl_Position = vec4((position / screenSize * 2.0 - 1.0) * vec2(1.0, -1.0), 0.0, 1.0);
})";

// Colours are multiplied by their opacity, which is why no channel may exceed alpha after the
// tint. The hue is turned about the grey axis, so greys stay as they are, and before the tint,
// which is not turned. The bloom takes its samples along a spiral, where the square root spreads
// them evenly over the disc. The mask comes last, so it also cuts off the glow; it is read from
// the green channel and counts as zero outside its area.
constexpr const char* kFragmentSource = R"(
precision highp float;
uniform sampler2D picture;
uniform sampler2D mask;
uniform vec2 hue;  // The cosine and sine of the turn.
uniform vec2 bloomReach;
uniform vec4 bloomRegion;
in vec2 uv;
in vec4 tint;
#ifdef MASK
in vec2 maskUv;
#endif
out vec4 result;

// Always picks the copy that is larger than the picture on the screen, never a smaller and blurred one.
const float kSharpness = -0.5;

void main() {
#ifdef TEXTURE
    vec4 color = texture(picture, uv, kSharpness);
#else
    vec4 color = vec4(1.0);
#endif

#ifdef HUE
    const vec3 kGreyAxis = vec3(0.57735);
    color.rgb = color.rgb * hue.x + cross(kGreyAxis, color.rgb) * hue.y +
                kGreyAxis * dot(kGreyAxis, color.rgb) * (1.0 - hue.x);
#endif

    color *= tint;
    color.rgb = min(color.rgb, color.a);  // Exposure brightens up to white and no further.

#ifdef BLOOM
    const int kTaps = 8;
    const float kGoldenAngle = 2.39996;
    vec4 glow = vec4(0.0);
    for (int tap = 0; tap < kTaps; ++tap) {
        float angle = float(tap) * kGoldenAngle;
        vec2 offset = vec2(cos(angle), sin(angle)) * sqrt((float(tap) + 0.5) / float(kTaps)) * bloomReach;
        glow += texture(picture, clamp(uv + offset, bloomRegion.xy, bloomRegion.zw), 1.0);
    }
    // Light is added without opacity, so that it also brightens what lies behind.
    color.rgb += glow.rgb * tint.rgb * (0.8 / float(kTaps));
#endif

#ifdef MASK
    vec2 inside = step(vec2(0.0), maskUv) * step(maskUv, vec2(1.0));
    color *= texture(mask, maskUv).g * inside.x * inside.y;
#endif
    result = color;
})";

// The order must match that of `featuresOf`, as `build` pairs the two by index.
constexpr std::array kFeatureNames = {"TEXTURE", "HUE", "BLOOM", "MASK"};

std::array<bool, 4> featuresOf(const Material& material) {
    return {material.texture != nullptr, material.hueRadians != 0, material.bloomReach[0] != 0,
            material.mask != nullptr};
}

void attachShader(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);  // It lives on for as long as the program does.
}

// A shader that did not compile makes the linking fail, so this one check covers both steps.
void link(GLuint program) {
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return;
    std::array<char, 512> reason{};
    glGetProgramInfoLog(program, reason.size(), nullptr, reason.data());
    throw std::runtime_error(std::string("The graphics driver refused a shader: ") + reason.data());
}

}  // namespace

Shaders::~Shaders() {
    for (const auto& [features, program] : programs_) glDeleteProgram(program.name);
}

void Shaders::use(const Material& material) {
    Program& program = programs_[featuresOf(material)];
    // A new entry has the name 0, which OpenGL never gives to a program. If the building throws,
    // the entry keeps it and the next use tries again.
    if (program.name == 0) program = build(material);
    glUseProgram(program.name);

    // Materials with the same features share a program, so the values are set at each use.
    if (material.hueRadians != 0) {
        glUniform2f(program.hue, std::cos(material.hueRadians), std::sin(material.hueRadians));
    }
    if (material.bloomReach[0] != 0) {
        glUniform2fv(program.bloomReach, 1, material.bloomReach.data());
        glUniform4fv(program.bloomRegion, 1, material.bloomRegion.data());
    }
    if (material.mask) {
        glUniformMatrix3x2fv(program.pixelsToMask, 1, GL_FALSE, material.pixelsToMask.data());
        glActiveTexture(GL_TEXTURE1);
        material.mask->bind();
        // Unit 0 must be active again before the picture is bound, or the picture would take the
        // mask's place in unit 1.
        glActiveTexture(GL_TEXTURE0);
    }
    if (material.texture) material.texture->bind();
    material.isOpaque ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
}

Shaders::Program Shaders::build(const Material& material) {
    // The version has to be the first line of a shader, so the defines follow it.
    std::string heading = "#version 300 es\n";
    const auto features = featuresOf(material);
    for (std::size_t i = 0; i < features.size(); ++i) {
        if (features[i]) heading += std::string("#define ") + kFeatureNames[i] + "\n";
    }

    const GLuint name = glCreateProgram();
    attachShader(name, GL_VERTEX_SHADER, heading + kVertexSource);
    attachShader(name, GL_FRAGMENT_SHADER, heading + kFragmentSource);
    link(name);
    glUseProgram(name);
    // The program remembers this unit, so it is set just once; the picture's sampler stays at 0,
    // its default. A uniform that the program lacks has the location -1, which OpenGL ignores.
    glUniform1i(glGetUniformLocation(name, "mask"), 1);
    return {name, glGetUniformLocation(name, "hue"), glGetUniformLocation(name, "bloomReach"),
            glGetUniformLocation(name, "bloomRegion"), glGetUniformLocation(name, "pixelsToMask")};
}

}  // namespace drunvald
