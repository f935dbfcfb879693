#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/TextRenderer.h"
#include "engine/ui/TextFieldLayout.h"

namespace horde {

class Canvas;
class DropDown;
class Engine;
class SceneObject;
class TextInput;
class TextLabel;

/// How a UI quad's pixels are shaded. A sprite is only a name for one of these shapes.
/// A vignette is clear in its middle and thickens towards its edges and corners.
enum class UiShape { RoundedRect = 0, Circle = 1, Ring = 2, Blob = 3, Glyph = 4, Texture = 5, Vignette = 6 };

/// One corner of a UI quad, screen pixels with y down. The fragment stage rebuilds the shape
/// from `local` (pixels from the quad's centre) and `halfSize`.
struct UiVertex {
    glm::vec2 position{0.f};
    glm::vec2 local{0.f};
    glm::vec2 halfSize{0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};   // straight alpha
    glm::vec4 params{0.f};  // shape, corner radius or ring width (pixels), fill method, fill amount
};

/// Which build of the UI's fragment stage shades a run. A software rasteriser runs every branch
/// of a shader on every pixel, so each costly part gets builds of its own and the common shapes
/// stay cheap: `Basic` draws panels, circles, rings and bars; `Text` those and glyphs (a texture
/// read on every pixel costs a third more); `Fancy` everything, splashes, vignettes and
/// clock-hand fills too; `Picture` render images alone. Each of Basic, Text and Fancy draws all that the ones
/// before it draw.
enum class UiProgram { Basic = 0, Picture = 1, Fancy = 2, Text = 3 };

/// A run of vertices that samples one texture (the glyph atlas, or a render target by name)
/// with one program. A run of a costlier build may hold quads that a cheaper one would draw,
/// up to `UiDrawList::MaxCheaperPixels` of them, where another draw would cost more.
struct UiDrawCommand {
    int texture = -1;  // -1: the glyph atlas; else an index into `UiDrawList::textures()`
    UiProgram program = UiProgram::Basic;
    /// Pixels of quads that a cheaper build would draw, shaded by this run's build to save a
    /// draw (a small label next to a splash joins the splash's run).
    float cheaperPixels = 0.f;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

/// The UI of one frame as triangles, in drawing order: canvases by sorting order, each in
/// hierarchy order, with open drop-down lists last on their canvas. Consecutive quads that sample
/// the same texture with the same program share one command, so a screen of panels and text
/// is a single draw.
/// Scroll lists clip their branch on the CPU, and text fields their text: a quad is cut to the
/// viewport with its shape coordinates kept, so clipping never splits a draw.
class UiDrawList {
public:
    void Clear();
    /// Walks the active canvases of `engine` and appends what they show.
    void Build(Engine& engine, TextRenderer& text);

    /// `fillMethod` is `Image::FillMethod` as an integer; `radius` is the corner radius for a
    /// rounded rectangle and the band width for a ring, pixels.
    void AddShape(UiShape shape, glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius = 0.f, int fillMethod = 0,
                  float fillAmount = 1.f);
    /// `uvMin`/`uvMax` are 0..1 over the atlas.
    void AddGlyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void AddTexture(std::string_view renderTarget, glm::vec2 min, glm::vec2 max, glm::vec4 color);

    /// Quads added from now on are cut to [min, max] (screen pixels); what falls wholly outside
    /// is dropped. `ClearClip` draws everywhere again. `Build` manages this for scroll lists.
    void SetClip(glm::vec2 min, glm::vec2 max);
    void ClearClip();

    const std::vector<UiVertex>& vertices() const { return _vertices; }
    const std::vector<UiDrawCommand>& commands() const { return _commands; }
    const std::vector<std::string>& textures() const { return _textures; }
    int quadCount() const { return _quads; }
    int glyphCount() const { return _glyphs; }
    /// The program that shades a quad of these shape parameters (see `UiVertex::params`).
    static UiProgram ProgramFor(const glm::vec4& params);

    /// Whether `costly` draws every quad that `cheap` draws (a build draws its own quads too).
    static bool Covers(UiProgram costly, UiProgram cheap);
    /// Pixels of quads for a cheaper build that a run of `costly` may take in to save a draw.
    static float MaxCheaperPixels(UiProgram costly);
    /// Prefix of an Image sprite that shows a render target ("rt:Minimap").
    static constexpr std::string_view RenderTargetPrefix = "rt:";

private:
    /// False when the clip rectangle hides the whole quad.
    bool AddQuad(int texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                 glm::vec4 params);
    /// Appends quads of one program and texture as the end of the draw order.
    void Append(int texture, UiProgram program, const UiVertex* quads, std::size_t count, float pixels);
    /// Moves the held panels and text into the draw order: the panels' run, then the text's.
    void FlushHeld();
    /// Screen pixels covered by the quads of `c`.
    float CommandPixels(const UiDrawCommand& c) const;
    void Walk(SceneObject& object, float alpha, float scale, glm::vec2 screenSize, TextRenderer& text);
    void AddText(std::string_view text, const TextStyle& style, glm::vec2 min, glm::vec2 max, TextRenderer& renderer);
    void AddDropDownBox(const DropDown& drop, glm::vec4 color, float alpha, float scale, TextRenderer& text);
    void AddDropDownList(const DropDown& drop, float alpha, float scale, TextRenderer& text);
    void AddCaret(const TextInput& input, float alpha, float scale, TextRenderer& text);
    /// Narrows the clip to the text field being walked, left and right.
    void ClipToField();

    /// The text field whose branch is being walked: its label, drawn moved left by `shift`
    /// pixels, and the screen x between which its text shows. A field not being edited ends a
    /// text too long for it in an ellipsis rather than a letter cut in half.
    struct FieldView {
        const TextLabel* label = nullptr;
        bool editing = false;
        float shift = 0.f;
        float left = -1e30f;
        float right = 1e30f;
    };

    struct OpenList {
        const DropDown* drop;
        float alpha;
        float scale;
    };

    std::vector<UiVertex> _vertices;
    std::vector<UiDrawCommand> _commands;
    // Panels and the text on them are held in two runs, the panels' drawn first: a panel that
    // came after some text may go into the earlier run when it covers none of that text, so
    // a screen of labelled panels costs two draws, not two per panel. A panel over held text,
    // and any other kind of quad, sends both runs to the draw order first.
    std::vector<UiVertex> _heldPanels;
    std::vector<UiVertex> _heldText;
    std::vector<glm::vec4> _heldTextRects;  // min x, min y, max x, max y
    float _heldPanelPixels = 0.f;
    std::vector<std::string> _textures;
    int _quads = 0;
    int _glyphs = 0;
    TextLayout _layout;  // reused for every label
    std::vector<Canvas*> _canvases;
    std::vector<OpenList> _openLists;  // of the canvas being walked, drawn after the rest of it
    TextFieldLayout _field;            // reused to place the caret and the selection
    FieldView _fieldView;
    glm::vec2 _clipMin{-1e30f}, _clipMax{1e30f};
    double _realTime = 0.0;  // seconds, for the caret's blink
};

}  // namespace horde
