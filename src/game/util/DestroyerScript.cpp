#include "game/util/DestroyerScript.h"

FI_DEFINE_TYPE(DestroyerScript)

void DestroyerScript::Reflect(fi::TypeBuilder<DestroyerScript>& t) {
    t.field("DestroyTime", &DestroyerScript::DestroyTime).routine("DestroyIE", &DestroyerScript::DestroyIE);
}

void DestroyerScript::Start() { StartCoroutine("DestroyIE"); }

fi::Routine DestroyerScript::DestroyIE() {
    // The wait is fixed when it begins: a later change of DestroyTime does not move it.
    const float wait = DestroyTime;
    co_await fi::WaitSeconds(wait);
    fi::Destroy(gameObject());
}
