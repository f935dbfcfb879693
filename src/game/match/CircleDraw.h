#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class LineRenderer;

/// The outline of the next safe circle, drawn as a line at height 1 around the object.
class CircleDraw : public Component {
public:
    void Awake() override;
    void SetRadius(float newRadius);
    float radius() const { return _radius; }
    int pointNum() const { return _pointNum; }

    /// Fraction of a full turn between two points of the line.
    float _thetaScale = 0.01f;
    Ref<LineRenderer> _lineRenderer;

private:
    int _pointNum = 0;
    float _radius = 3.f;
};

}  // namespace horde
