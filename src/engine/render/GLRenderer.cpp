/*
 * Draws a prepared RenderFrame with OpenGL or OpenGL ES, camera views first, then the window and
 * its UI. DrawViews streams the instances and effect vertices and draws each view into the window,
 * the scene buffer or a named target. DrawScreen then relies on the flags and counts DrawViews
 * left: it stretches the scene buffer if that was used, and draws the UI on top. Meshes and the
 * glyph atlas are uploaded when their revision, generation or dirty rows call for it. The GL
 * objects belong to Impl, so the context must be current while it works and when it is destroyed,
 * unless ForgetContext was called.
 */
#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ShaderSources.h"

namespace horde {

namespace {

#ifdef __EMSCRIPTEN__
constexpr GLenum SceneUploadFormat = GL_RGBA;
#else
constexpr GLenum SceneUploadFormat = GL_BGRA;
#endif

// A bare GL name that can be copied freely, since it has no destructor; ~Impl deletes it. Uniform
// looks the name up as a string, so Init does that once and keeps the locations.
struct Program {
    GLuint id = 0;
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

Result<GLuint> CompileStage(GLenum type, const std::string& source, const char* what) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        return Result<GLuint>::Fail(std::string("The ") + what + " shader does not compile: " + log);
    }
    return Result<GLuint>::Ok(shader);
}

// Compiles both stages and links them; `what` only names the program in error texts. Each failing
// path frees what was made before it, so a failed result leaves no GL object behind.
Result<Program> Link(const char* vertex, const char* fragment, const char* what) {
    auto vs =
        CompileStage(GL_VERTEX_SHADER,
                     ShaderSources::Compose(vertex, ShaderSources::Stage::Vertex, ShaderSources::TargetIsGles), what);
    if (!vs) return Result<Program>::Fail(vs.error());
    auto fs = CompileStage(
        GL_FRAGMENT_SHADER,
        ShaderSources::Compose(fragment, ShaderSources::Stage::Fragment, ShaderSources::TargetIsGles), what);
    if (!fs) {
        glDeleteShader(vs.value());
        return Result<Program>::Fail(fs.error());
    }
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs.value());
    glAttachShader(p.id, fs.value());
    glLinkProgram(p.id);
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        glDeleteProgram(p.id);
        return Result<Program>::Fail(std::string("The ") + what + " shaders do not link: " + log);
    }
    return Result<Program>::Ok(p);
}

// GL takes an offset into the bound buffer as a pointer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Streams a whole array into a buffer, growing it by doubling; re-specifying the storage each
// time lets the driver hand out fresh memory instead of waiting on last frame's draws.
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    // With room for 1000 bytes, asking for 1500 gives 2000 and asking for 5000 gives 5000. The
    // room never shrinks.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // The buffer keeps its name when its storage is replaced, so the vertex arrays that point at
    // it stay valid.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// An off-screen colour texture with a depth buffer. It has no destructor: the owner must call
// Release while the context is current, or the GL objects leak. The colour is a texture because
// Present and the UI sample it; the depth is only tested against, so a renderbuffer is enough.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }
    // (Re)creates the buffers at the asked size; a no-op when the size is unchanged.
    bool Ensure(int w, int h) {
        if (fbo && w == width && h == height) return true;
        Release();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // Declared as BGRA so that a software driver stores it in the window's byte order and
        // the stretch onto the window reads it without swizzling; the colours are the same.
        // OpenGL ES (WebGL 2) takes only RGBA with an RGBA8 store.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, SceneUploadFormat, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and a texture without them would not
        // sample properly. Clamping keeps linear filtering from blending in the opposite edge at
        // the border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            Log::Error("An off-screen buffer of " + std::to_string(w) + "x" + std::to_string(h) +
                       " is incomplete; its camera draws nothing.");
        }
        return complete;
    }
};

// One library mesh on the GPU: vertices, 16-bit indices and the vertex array that ties them
// together. `revision` is the library's revision at the last upload, which Mesh compares to decide
// whether to upload again.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t revision = 0;
};

// Reads RGBA from the framebuffer bound for reading, starting at its lower left corner, so the
// caller must bind the right one first and pass a size that it really has.
PixelImage ReadBound(int width, int height) {
    PixelImage image(width, height, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows run bottom up; pictures and encoders want the top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3; the middle row is
    // already in place, so half the height, rounded down, is enough.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return image;
}

}  // namespace

// Keeps the GL objects and the notes one call leaves for the next, such as `sceneDrawn` from
// DrawViews to DrawScreen. DrawView and Present draw into whatever framebuffer is bound, so their
// callers bind it first; DrawUi binds the window itself.
struct GLRenderer::Impl {
    static constexpr int MeshPrograms = ShaderSources::MeshProgramCount;
    Program mesh[MeshPrograms], sky, effect, present;
    static constexpr int UiPrograms = 4;  // one per UiProgram
    Program ui[UiPrograms];
    GLint uiScreen[UiPrograms] = {-1, -1, -1, -1}, uiTexture[UiPrograms] = {-1, -1, -1, -1};
    // Init fills these in braces by position, so a new member must go at the same place in both
    // lists.
    struct MeshUniforms {
        GLint viewProj, eye, sunDirection, sunColor, ambient, fog, fogColor, pointPosition, pointColor, pointCount,
            safeZone, safeTint;
    } meshU[MeshPrograms]{};
    struct {
        GLint inverseViewProj, zenith, horizon;
    } skyU{};
    struct {
        GLint viewProj, eye, fog, fogColor;
    } effectU{};

    std::vector<GpuMesh> meshes;
    GLuint instanceBuffer = 0, effectVao = 0, effectBuffer = 0, uiVao = 0, uiBuffer = 0, emptyVao = 0;
    std::size_t instanceCapacity = 0, effectCapacity = 0, uiCapacity = 0;
    GLuint atlas = 0, blank = 0;
    // A new FontAtlas starts at generation 1, so the 0 here makes the first upload send the whole
    // texture.
    std::uint32_t atlasGeneration = 0;
    Target scene, capture;
    std::unordered_map<std::string, Target> targets;
    RenderStats stats;
    int screenWidth = 0, screenHeight = 0;
    int boundMesh = -1;  // the mesh program in use while a view draws
    bool drawn = false;
    bool sceneDrawn = false;  // this frame's screen view drew into the scene buffer
    bool forgotten = false;   // the context went, and every object in it
    // The window's own buffer has a depth buffer, so a screen view of the window's size draws
    // straight into it instead of into the scene buffer and a stretch that copies every pixel.
    bool windowHasDepth = false;
    bool sceneDirect = false;  // this frame's screen view drew into the window itself
    glm::ivec2 sceneSize{0};   // what the screen view drew last, wherever it went

    bool timing = false;
    PassTimes times;
    std::chrono::steady_clock::time_point lastMark{};
    bool timingThisView = false;  // the screen's view is timed by pass, render targets whole

    // Waits for the GPU: a browser's finish does not wait (it only flushes), but reading a pixel
    // back does, everywhere.
    static void WaitForGpu() {
        std::uint8_t pixel[4];
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    // Waits for the GPU and adds the time since the last wait to `into`.
    void Mark(double& into) {
        if (!timing) return;
        WaitForGpu();
        const auto now = std::chrono::steady_clock::now();
        // Each mark measures from the one before it, so the spans join without gaps, and work that
        // nobody marked falls into the next mark.
        into += std::chrono::duration<double, std::milli>(now - lastMark).count();
        lastMark = now;
    }
    void MarkPass(double& into) {
        if (timingThisView) Mark(into);
    }

    ~Impl() {
        // Names of a lost context belong to nothing now; a browser would warn of every one.
        if (forgotten) return;
        // GL's delete calls ignore zero names, so this also cleans up after an Init that stopped
        // halfway and after mesh entries that were never uploaded.
        for (GpuMesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [name, t] : targets) t.Release();
        scene.Release();
        capture.Release();
        const GLuint buffers[] = {instanceBuffer, effectBuffer, uiBuffer};
        glDeleteBuffers(3, buffers);
        const GLuint vaos[] = {effectVao, uiVao, emptyVao};
        glDeleteVertexArrays(3, vaos);
        const GLuint textures[] = {atlas, blank};
        glDeleteTextures(2, textures);
        for (const Program& p : mesh) glDeleteProgram(p.id);
        for (const Program& p : ui) glDeleteProgram(p.id);
        for (const Program* p : {&sky, &effect, &present}) glDeleteProgram(p->id);
    }

    // Builds the programs, buffers, vertex arrays and textures that do not depend on the frame;
    // meshes and off-screen targets are made later, when first drawn. It returns at the first
    // shader that fails, and ~Impl frees what exists by then.
    Status Init() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint depthType = GL_NONE, depthBits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &depthType);
        if (depthType != GL_NONE) {
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                  &depthBits);
        }
        // Drops any error the queries above raised, so that it is not blamed on a later call. If
        // they failed, depthBits is still 0 and screen views go through the scene buffer.
        while (glGetError() != GL_NO_ERROR) {
        }
        windowHasDepth = depthBits >= 16;
        for (int k = 0; k < MeshPrograms; ++k) {
            // The variants share one source under different defines: program k is compiled with
            // MESH_VARIANT k, and a batch's `program` picks it. A uniform that a variant does not
            // use gets location -1, and setting it does nothing, so DrawView can treat the
            // variants alike.
            const std::string fragment =
                "#define MESH_VARIANT " + std::to_string(k) + "\n" + ShaderSources::MeshFragment;
            auto m = Link(ShaderSources::MeshVertex, fragment.c_str(), "mesh");
            if (!m) return Status::Fail(m.error());
            mesh[k] = m.value();
            const Program& p = mesh[k];
            meshU[k] = {p.Uniform("u_viewProj"),   p.Uniform("u_eye"),           p.Uniform("u_sunDirection"),
                        p.Uniform("u_sunColor"),   p.Uniform("u_ambient"),       p.Uniform("u_fog"),
                        p.Uniform("u_fogColor"),   p.Uniform("u_pointPosition"), p.Uniform("u_pointColor"),
                        p.Uniform("u_pointCount"), p.Uniform("u_safeZone"),      p.Uniform("u_safeTint")};
        }
        auto s = Link(ShaderSources::SkyVertex, ShaderSources::SkyFragment, "sky");
        if (!s) return Status::Fail(s.error());
        sky = s.value();
        auto e = Link(ShaderSources::EffectVertex, ShaderSources::EffectFragment, "effect");
        if (!e) return Status::Fail(e.error());
        effect = e.value();
        auto pr = Link(ShaderSources::PresentVertex, ShaderSources::PresentFragment, "present");
        if (!pr) return Status::Fail(pr.error());
        present = pr.value();
        glUseProgram(present.id);
        glUniform1i(present.Uniform("u_texture"), 0);
        glUseProgram(0);
        for (int k = 0; k < UiPrograms; ++k) {
            const std::string fragment = "#define UI_VARIANT " + std::to_string(k) + "\n" + ShaderSources::UiFragment;
            auto u = Link(ShaderSources::UiVertex, fragment.c_str(), "UI");
            if (!u) return Status::Fail(u.error());
            ui[k] = u.value();
            uiScreen[k] = ui[k].Uniform("u_screen");
            uiTexture[k] = ui[k].Uniform("u_texture");
        }

        skyU = {sky.Uniform("u_inverseViewProj"), sky.Uniform("u_zenith"), sky.Uniform("u_horizon")};
        effectU = {effect.Uniform("u_viewProj"), effect.Uniform("u_eye"), effect.Uniform("u_fog"),
                   effect.Uniform("u_fogColor")};

        glGenBuffers(1, &instanceBuffer);
        // Has no attributes. A core profile refuses to draw without a vertex array bound, even
        // when no vertex data is read, as for the sky and Present.
        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &effectVao);
        glGenBuffers(1, &effectBuffer);
        glBindVertexArray(effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, effectBuffer);
        const GLsizei es = sizeof(EffectVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es, Offset(offsetof(EffectVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, es, Offset(offsetof(EffectVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, es, Offset(offsetof(EffectVertex, color)));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiBuffer);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        const GLsizei us = sizeof(UiVertex);
        const std::size_t uiOffsets[] = {offsetof(UiVertex, position), offsetof(UiVertex, local),
                                         offsetof(UiVertex, halfSize), offsetof(UiVertex, uv),
                                         offsetof(UiVertex, color),    offsetof(UiVertex, params)};
        // Floats per attribute, in the order of `uiOffsets`; the index is also the shader's
        // attribute location. The offsets, the sizes and the loop's 6 must change together.
        const GLint uiSizes[] = {2, 2, 2, 2, 4, 4};
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, uiSizes[i], GL_FLOAT, GL_FALSE, us, Offset(uiOffsets[i]));
        }
        glBindVertexArray(0);

        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::Size, FontAtlas::Size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        // Shown by a render image whose camera has not drawn yet.
        glGenTextures(1, &blank);
        glBindTexture(GL_TEXTURE_2D, blank);
        const std::uint8_t clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return Status::Ok();
    }

    // Returns the GPU copy of a mesh, uploading it whenever the library's revision differs from
    // the one sent last. The reference points into `meshes` and lasts only until a call with a
    // higher id grows the vector. `id` must not be negative, as it is used as an index.
    GpuMesh& Mesh(const MeshLibrary& library, int id) {
        if (meshes.size() <= static_cast<std::size_t>(id)) meshes.resize(static_cast<std::size_t>(id) + 1);
        GpuMesh& g = meshes[static_cast<std::size_t>(id)];
        if (g.revision == library.revision(id)) return g;
        const MeshData& data = library.mesh(id);
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
        // The index buffer binding belongs to the vertex array, so it must be made while g.vao is
        // bound; otherwise draws with this vertex array would find no indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Locations 2 to 7 hold the four columns of the model matrix, the colour and the emission,
        // and advance once per instance. DrawBatch sets their pointers, since these depend on
        // where the batch starts.
        for (GLuint loc = 2; loc <= 7; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        glBindVertexArray(0);
        g.indexCount = static_cast<GLsizei>(data.indices.size());
        g.revision = library.revision(id);
        return g;
    }

    // Sends the changed part of the atlas, then clears the dirty range so the same rows are not
    // sent twice. It has to run before DrawUi, or new glyphs would be drawn from old texels.
    void UploadAtlas(FontAtlas* a) {
        if (!a) return;
        const glm::ivec2 rows = a->dirtyRows();
        if (a->generation() == atlasGeneration && rows.x >= rows.y) return;
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Within one generation only the dirty rows go up: rows 40 to 72 send 32 rows, starting at
        // byte 40 * 1024 = 40960. A new generation means the atlas was emptied and packed afresh,
        // so the whole height goes.
        const int y0 = a->generation() == atlasGeneration ? rows.x : 0;
        const int y1 = a->generation() == atlasGeneration ? rows.y : FontAtlas::Size;
        // An atlas whose texels were never made (no font could be loaded) has nothing to send,
        // and reading its rows would run past the buffer.
        if (a->texels().size() < static_cast<std::size_t>(y1) * FontAtlas::Size) return;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, FontAtlas::Size, y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                        a->texels().data() + static_cast<std::size_t>(y0) * FontAtlas::Size);
        atlasGeneration = a->generation();
        a->ClearDirty();
    }

    // Draws one mesh with a run of instances from the shared instance buffer, which UploadScene
    // must have filled from the same frame. Blending is left to the caller.
    void DrawBatch(const RenderFrame& frame, const horde::DrawBatch& batch) {
        if (batch.program != boundMesh) {
            boundMesh = batch.program;
            glUseProgram(mesh[std::clamp(batch.program, 0, MeshPrograms - 1)].id);
        }
        glDepthMask(batch.depthWrite ? GL_TRUE : GL_FALSE);
        const GpuMesh& g = Mesh(*frame.meshes, batch.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL ES 3.0 has no draw call that takes a first instance, so the start goes into the
        // attribute pointers: a firstInstance of 3 begins three InstanceData further on.
        const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(InstanceData);
        const GLsizei stride = sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c) {
            // A matrix attribute takes one location per column: column c sits c * 16 bytes into
            // the model and goes to location 2 + c.
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, color)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, emission)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++stats.drawCalls;
        if (timingThisView) {
            // Finds the slot of this mesh and program, or takes the first free one, whose mesh is
            // below 0. When the slots all belong to others, the batch gets no entry of its own and
            // its time falls into the next mark.
            for (PassTimes::Mesh& m : times.meshes) {
                if (m.mesh >= 0 && (m.mesh != batch.mesh || m.program != batch.program)) continue;
                m.mesh = batch.mesh;
                m.program = batch.program;
                m.instances += batch.instanceCount;
                double spent = 0.0;
                Mark(spent);
                m.ms += spent;
                (batch.transparent ? times.blended : times.opaque) += spent;
                break;
            }
        }
    }

    // Draws one view in a fixed order: clear, opaque batches, sky, transparent batches, effects.
    // The view's batches must come sorted with the opaque ones first, since the first transparent
    // one ends the opaque pass and the rest are all blended. The bound framebuffer must be at
    // least v.width by v.height for the whole picture to land in it.
    void DrawView(const RenderFrame& frame, const RenderView& v) {
        glViewport(0, 0, v.width, v.height);
        glDisable(GL_BLEND);
        // glClear obeys the depth mask: if an earlier pass had left it off, the depth buffer would
        // keep its old values.
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Our meshes wind counter-clockwise in a right-handed reading; seen through the
        // left-handed view they arrive clockwise on screen.
        glFrontFace(GL_CW);

        const glm::mat4 viewProj = v.projection * v.view;
        if (v.clear == RenderView::Clear::Color) {
            const glm::vec4 c = v.clearColor;
            glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);  // premultiplied, as everything we draw
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // The sky is painted after the opaque meshes, where they left the far depth.
            glClear(GL_DEPTH_BUFFER_BIT);
        }

        const glm::vec4 fog(v.fogStart, v.fogEnd, v.fog ? 1.f : 0.f, 0.f);
        std::uint32_t b = v.firstBatch;
        const std::uint32_t end = v.firstBatch + v.batchCount;
        if (v.batchCount > 0) {
            glm::vec4 positions[RenderView::MaxPointLights];
            glm::vec3 colors[RenderView::MaxPointLights];
            for (int i = 0; i < v.pointLightCount; ++i) {
                positions[i] = glm::vec4(v.pointLights[i].position, v.pointLights[i].range);
                colors[i] = v.pointLights[i].color;
            }
            // Uniform values belong to a single program, so each variant gets the view's values
            // before any batch is drawn; the batches can then switch between them freely.
            for (int k = 0; k < MeshPrograms; ++k) {
                const MeshUniforms& u = meshU[k];
                glUseProgram(mesh[k].id);
                glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniform3fv(u.eye, 1, glm::value_ptr(v.eye));
                glUniform3fv(u.sunDirection, 1, glm::value_ptr(v.sunDirection));
                glUniform3fv(u.sunColor, 1, glm::value_ptr(v.sunColor));
                glUniform3fv(u.ambient, 1, glm::value_ptr(v.ambient));
                glUniform4fv(u.fog, 1, glm::value_ptr(fog));
                glUniform3fv(u.fogColor, 1, glm::value_ptr(v.fogColor));
                glUniform4fv(u.safeZone, 1, glm::value_ptr(v.safeZone));
                glUniform4fv(u.safeTint, 1, glm::value_ptr(v.safeTint));
                if (v.pointLightCount > 0) {
                    glUniform4fv(u.pointPosition, v.pointLightCount, glm::value_ptr(positions[0]));
                    glUniform3fv(u.pointColor, v.pointLightCount, glm::value_ptr(colors[0]));
                }
                glUniform1i(u.pointCount, v.pointLightCount);
            }
            boundMesh = -1;
            // Leaves b on the first transparent batch. With batches 10 to 14, of which 10 to 12
            // are opaque, b stops at 13 and the blended pass draws 13 and 14.
            for (; b < end && !frame.batches[b].transparent; ++b) DrawBatch(frame, frame.batches[b]);
        }
        MarkPass(times.opaque);

        if (v.clear == RenderView::Clear::Sky) {
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);  // the screen-covering triangle winds the other way
            glUseProgram(sky.id);
            const glm::mat4 inverse = glm::inverse(viewProj);
            glUniformMatrix4fv(skyU.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
            const glm::vec3 zenith = glm::vec3(0.30f, 0.50f, 0.82f) * v.skyTint;
            // With fog on, the horizon takes the fog colour, so distant ground that fades into the
            // fog meets the sky without a seam.
            const glm::vec3 horizon = v.fog ? v.fogColor : glm::vec3(0.78f, 0.85f, 0.92f) * v.skyTint;
            glUniform3fv(skyU.zenith, 1, glm::value_ptr(zenith));
            glUniform3fv(skyU.horizon, 1, glm::value_ptr(horizon));
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
            glEnable(GL_CULL_FACE);
            glDepthMask(GL_TRUE);
        }
        MarkPass(times.sky);

        if (b < end) {
            boundMesh = -1;
            glEnable(GL_BLEND);
            // The colours already carry their alpha, so the source is added whole: 0.8 at alpha
            // 0.25 arrives as 0.2, and over 0.4 it gives 0.2 + 0.4 * 0.75 = 0.5.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            for (; b < end; ++b) DrawBatch(frame, frame.batches[b]);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        MarkPass(times.blended);

        if (v.effectVertexCount > 0) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Effects are tested against the scene's depth but do not write their own, so
            // overlapping ones blend instead of cutting each other off. With culling off they show
            // from both sides.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glUseProgram(effect.id);
            glUniformMatrix4fv(effectU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(effectU.eye, 1, glm::value_ptr(v.eye));
            glUniform4fv(effectU.fog, 1, glm::value_ptr(fog));
            glUniform3fv(effectU.fogColor, 1, glm::value_ptr(v.fogColor));
            glBindVertexArray(effectVao);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(v.firstEffectVertex),
                         static_cast<GLsizei>(v.effectVertexCount));
            ++stats.drawCalls;
        }
        MarkPass(times.effects);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    void UploadScene(const RenderFrame& frame) {
        Stream(GL_ARRAY_BUFFER, instanceBuffer, instanceCapacity, frame.instances.data(),
               frame.instances.size() * sizeof(InstanceData));
        Stream(GL_ARRAY_BUFFER, effectBuffer, effectCapacity, frame.effects.data(),
               frame.effects.size() * sizeof(EffectVertex));
    }

    // Stretches the scene buffer over the whole window with linear filtering. Every pixel is
    // written, so the window is never cleared while there is a scene.
    void Present() {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // Blending is off so that the scene's own alpha, which may be 0 where the clear colour had
        // it, cannot let old window contents through.
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glUseProgram(present.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // Draws the UI over the window at the window's resolution, whatever size the scene was
    // rendered at. Commands run in list order with no depth test, so later ones cover earlier
    // ones.
    void DrawUi(const RenderFrame& frame) {
        const UiDrawList& list = frame.ui;
        if (list.vertices().empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.screenWidth, frame.screenHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Stream(GL_ARRAY_BUFFER, uiBuffer, uiCapacity, list.vertices().data(),
               list.vertices().size() * sizeof(UiVertex));
        for (int k = 0; k < UiPrograms; ++k) {
            glUseProgram(ui[k].id);
            glUniform2f(uiScreen[k], static_cast<float>(frame.screenWidth), static_cast<float>(frame.screenHeight));
            glUniform1i(uiTexture[k], 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        int bound = -1;
        for (const UiDrawCommand& c : list.commands()) {
            const int program = static_cast<int>(c.program);
            if (program != bound) {
                glUseProgram(ui[program].id);
                bound = program;
            }
            GLuint texture = atlas;
            // A negative index means the glyph atlas. Otherwise the command names an off-screen
            // target, and a name with no target yet shows the transparent blank texel.
            if (c.texture >= 0) {
                auto it = targets.find(list.textures()[static_cast<std::size_t>(c.texture)]);
                texture = it != targets.end() ? it->second.color : blank;
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
            ++stats.drawCalls;
            if (timing) {
                Mark(times.ui[program]);
                ++times.uiDraws[program];
                const UiVertex* q = list.vertices().data() + c.firstVertex;
                // Takes the vertices as quads of 6 and sums the areas of their boxes: corners (10,
                // 10) and (30, 20) add 20 * 10 = 200. Overlaps count each time, so the sum can
                // exceed the window's area.
                for (std::uint32_t i = 0; i + 6 <= c.vertexCount; i += 6) {
                    glm::vec2 lo = q[i].position, hi = q[i].position;
                    for (int k = 1; k < 6; ++k) {
                        lo = glm::min(lo, q[i + k].position);
                        hi = glm::max(hi, q[i + k].position);
                    }
                    times.uiPixels[program] += static_cast<double>((hi.x - lo.x) * (hi.y - lo.y));
                }
            }
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
};

GLRenderer::GLRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
GLRenderer::~GLRenderer() = default;

// Needs a current context. When Init fails, `impl` is destroyed on return and frees whatever was
// made so far.
Result<std::unique_ptr<GLRenderer>> GLRenderer::Create() {
    auto impl = std::make_unique<Impl>();
    if (Status s = impl->Init(); !s) return Result<std::unique_ptr<GLRenderer>>::Fail(s.error());
    return Result<std::unique_ptr<GLRenderer>>::Ok(std::unique_ptr<GLRenderer>(new GLRenderer(std::move(impl))));
}

std::string GLRenderer::description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "unknown renderer") + ", OpenGL " +
           (version ? version : "unknown version");
}

const RenderStats& GLRenderer::lastStats() const { return _impl->stats; }

// Turning it on starts the totals from zero; turning it off keeps them for reading. While it is
// on, the wait after each timed batch and UI command makes frames slower than usual.
void GLRenderer::SetPassTiming(bool on) {
    _impl->timing = on;
    if (on) _impl->times = {};
}

const GLRenderer::PassTimes& GLRenderer::passTimes() const { return _impl->times; }

glm::ivec2 GLRenderer::sceneBufferSize() const { return _impl->sceneSize; }

// Cannot be undone: from now on views and screens are not drawn, captures fail and the destructor
// deletes nothing. Drawing again takes a new renderer from Create.
void GLRenderer::ForgetContext() { _impl->forgotten = true; }

void GLRenderer::DrawViews(const RenderFrame& frame) {
    Impl& d = *_impl;
    if (d.forgotten) return;
    if (d.timing) {
        // Waits out earlier GPU work first, so that it is not counted against this frame's first
        // pass.
        Impl::WaitForGpu();
        d.lastMark = std::chrono::steady_clock::now();
        ++d.times.frames;
    }
    d.stats = frame.stats;
    d.stats.drawCalls = 0;
    d.UploadScene(frame);

    d.sceneDrawn = false;
    d.sceneDirect = false;
    // A 1280x720 frame in a 1280x720 window draws straight into it, given a depth buffer there;
    // rendered at 960x540 it goes through the scene buffer and Present stretches it.
    const bool direct =
        d.windowHasDepth && frame.renderWidth == frame.screenWidth && frame.renderHeight == frame.screenHeight;
    for (const RenderView& v : frame.views) {
        if (v.target.empty() && direct) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // The frame is const, so the view is copied to give it the size of what it draws into,
            // whatever width and height it came with.
            RenderView sized = v;
            sized.width = frame.screenWidth;
            sized.height = frame.screenHeight;
            d.timingThisView = d.timing;
            d.DrawView(frame, sized);
            d.timingThisView = false;
            d.sceneDrawn = d.sceneDirect = true;
            d.sceneSize = {sized.width, sized.height};
        } else if (v.target.empty()) {
            if (!d.scene.Ensure(frame.renderWidth, frame.renderHeight)) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, d.scene.fbo);
            RenderView sized = v;
            sized.width = d.scene.width;
            sized.height = d.scene.height;
            d.timingThisView = d.timing;
            d.DrawView(frame, sized);
            d.timingThisView = false;
            d.sceneDrawn = true;
            d.sceneSize = {d.scene.width, d.scene.height};
        } else {
            Target& t = d.targets[v.target];
            if (!t.Ensure(v.width, v.height)) continue;
            // Ensure returns early without binding anything when the size is unchanged, so the
            // bind is needed here.
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            d.DrawView(frame, v);
            d.Mark(d.times.offscreenViews);
        }
    }
    // Start on the views now; the UI is gathered meanwhile.
    glFlush();
}

void GLRenderer::DrawScreen(const RenderFrame& frame) {
    Impl& d = *_impl;
    if (d.forgotten) return;
    // The stats are copied afresh from the frame, so the views' draw calls are saved first and
    // carried over: 40 there and 12 more here end up as 52.
    const int viewCalls = d.stats.drawCalls;
    d.stats = frame.stats;  // now with the UI's counts
    d.stats.drawCalls = viewCalls;
    d.screenWidth = frame.screenWidth;
    d.screenHeight = frame.screenHeight;
    d.UploadAtlas(frame.atlas);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (!d.sceneDrawn) {
        // The scene's picture covers the whole window when there is one: nothing to clear.
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (d.sceneDirect) {
        // The view drew into the window already.
    } else {
        d.Present();
    }
    // Measures from the last mark in DrawViews, so it also holds the atlas upload and whatever the
    // caller did between the two calls.
    d.Mark(d.times.stretch);
    d.DrawUi(frame);
    // Start the drawing now: the frame is shown only after the next one's logic has run, and a
    // software or tiled GPU can work through it meanwhile.
    glFlush();
    d.drawn = true;
}

// Draws only the frame's first view, without the UI, into a buffer of its own and reads it back,
// leaving the window's picture alone. Reading back waits for the GPU, so this is slow compared
// with a normal draw.
Result<PixelImage> GLRenderer::Capture(const RenderFrame& frame) {
    if (frame.views.empty()) return Result<PixelImage>::Fail("Nothing to capture: the frame has no view.");
    Impl& d = *_impl;
    if (d.forgotten) return Result<PixelImage>::Fail("The drawing context is lost; nothing can be captured.");
    const RenderView& v = frame.views.front();
    if (!d.capture.Ensure(v.width, v.height)) {
        return Result<PixelImage>::Fail("Cannot make an off-screen buffer of " + std::to_string(v.width) + "x" +
                                        std::to_string(v.height) + ".");
    }
    d.UploadScene(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, d.capture.fbo);
    d.DrawView(frame, v);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.capture.fbo);
    PixelImage image = ReadBound(v.width, v.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Result<PixelImage>::Ok(std::move(image));
}

// Reads the window as DrawScreen left it, UI included. It must run before the buffers are swapped,
// since a swap leaves the back buffer's contents undefined.
Result<PixelImage> GLRenderer::ReadPixels() {
    Impl& d = *_impl;
    if (!d.drawn || d.forgotten) return Result<PixelImage>::Fail("No frame has been drawn yet.");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    PixelImage image = ReadBound(d.screenWidth, d.screenHeight);
    return Result<PixelImage>::Ok(std::move(image));
}

}  // namespace horde
