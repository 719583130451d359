#include "game/input/CamSizer.h"

FI_DEFINE_TYPE(CamSizer)

void CamSizer::Reflect(fi::TypeBuilder<CamSizer>& t) {
    t.field("MainCamera", &CamSizer::MainCamera).state("Size", &CamSizer::Size).field("Speed", &CamSizer::Speed);
}

// A fixed step per frame, whatever the frame time: the scene decides how long the object stays active.
void CamSizer::Update() {
    Size = Size + Speed;
    if (MainCamera) MainCamera->orthographicSize = Size;
}
