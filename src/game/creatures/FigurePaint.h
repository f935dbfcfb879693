#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Constant.h"

namespace horde {

class MeshRenderer;
class SceneObject;

/// The one place that paints a creature figure: its team colour, the grey of a figure out of
/// focus and the see-through look of one that stands in the camera's way. Every screen that
/// shows a figure (the match, the lobby, the boss browser, the summon and matchmaking) goes
/// through it, so a figure looks the same wherever it stands and every part of it (the far
/// stand-in included) takes the same colours.
///
/// Sits on the figure's model object; the figure's builder lists the parts once.
class FigurePaint : public Component {
public:
    /// Opacity of a figure faded out of the chase camera's way: enough to tell what it is.
    static constexpr float FadedAlpha = 0.3f;
    /// Opacity of the team's ring round the ground mark.
    static constexpr float RingAlpha = 0.9f;
    /// The ring is drawn this much brighter than the colour handed in: callers hand in the
    /// dimmed team colour (70 %) that the skin takes, and the ring shows the team's full one.
    static constexpr float RingBrightness = 1.f / 0.7f;

    /// A drawn part; `teamColoured` parts mix the team colour in ("_BloodColor").
    void AddPart(MeshRenderer& part, bool teamColoured);
    /// The soft shadow under the figure, which takes a ring in the team's colour. Its shadow's
    /// strength is read from the mark's material as it is now ("_EmissionColor" red).
    void SetGroundMark(MeshRenderer& mark);

    /// Paints the team colour's red, green and blue on the team-coloured parts, always at the
    /// skin's own share (the alpha of `color` is not used: some callers hand in the dimmed team
    /// colour, whose alpha is 0.7, others alpha 0), and rings the ground mark with it.
    void SetTeamColor(const Color& color);
    /// No team: the ground mark is a plain shadow (a human).
    void ClearTeamColor();
    /// Multiplies every part's colour ("_ColorTint"), and the ring's: white shows the figure as
    /// it is.
    void SetTint(const Color& tint);
    /// 1 draws the figure solid; below 1 every part is drawn see-through at that opacity.
    void SetFade(float alpha);
    float fade() const { return _fade; }

    /// World height of the figure's highest point as it stands or lies now: the top of its
    /// parts' bounds, so a giant measures taller than a minion and a fallen body low. Minus
    /// infinity for a figure without parts.
    float Top() const;

    const std::vector<Ref<MeshRenderer>>& parts() const { return _parts; }
    MeshRenderer* groundMark() const { return _groundMark.get(); }

    /// The paint of the figure `obj` belongs to or holds: on it or above it (a part), else the
    /// first below it (a model root).
    static FigurePaint* Of(SceneObject& obj);

private:
    void PaintMark();

    std::vector<Ref<MeshRenderer>> _parts;
    std::vector<bool> _teamColoured;
    Ref<MeshRenderer> _groundMark;
    Color _ring{0.f};
    Color _tint{1.f};
    float _shadow = 0.f;  // the mark's shadow strength as built
    float _fade = 1.f;
};

}  // namespace horde
