#pragma once
// A map plot for sale: the first tap selects it and shows its buy prompt (marked unavailable while the
// money is short), a second tap buys it, revealing its building and storing the purchase.
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"

class AdsManager;
class GameController;
class ObuchenieSC;

class BuyFabricSc : public fi::Behaviour {
    FI_TYPE(BuyFabricSc)
public:
    // --- fields, in declaration order ---
    AdsManager* ADS_SC = nullptr;
    GameController* GC = nullptr;
    fi::GameObject* BuyButton = nullptr;
    fi::GameObject* OtherPanel = nullptr;
    fi::GameObject* BuyNedostupno = nullptr;  // while shown, buying is refused
    fi::GameObject* Open = nullptr;           // the building the plot becomes
    bool click = false;                       // the plot is selected
    fi::GameObject* Obuchenie_Gameobject = nullptr;
    BuyFabricSc* MySC = nullptr;
    int32_t Cost = 0;
    // The label on the unavailable mark: it says how much money is still missing, so a player waiting
    // to buy sees what for. Optional.
    fi::TextMesh* Nedostupno_Text = nullptr;

    /// Restore at start-up: a bought plot shows its building and its seller goes.
    void Loading();
    /// A tap on the plot: selects it, or buys it when it is already selected.
    void OpenUIVoid();
    /// Shows the unavailable mark exactly when `money` does not reach the price.
    void ProverkaCeni(float money);
    /// Writes the money still missing at `money` into the unavailable mark's label.
    void ShowMoneyNeeded(float money);
    /// Deselects the plot.
    void CloseUIVoid();
    /// Buys the plot, unless the unavailable mark shows.
    void BuyFabric();

    /// The store key that records the purchase.
    std::string BoughtKey() const;

private:
    bool TutorialRunning() const;
    /// Whether this is the plot the tutorial leads the player to buy.
    bool IsTutorialPlot(const ObuchenieSC& tutorial) const;
    // The amount the "Need ... more" text last showed (in thousands or not, counted in its last
    // digit), and that text: the money moves every frame, the amount shown seldom, so the text is
    // written again only when it changes.
    bool shownThousands_ = false;
    double shownUnits_ = -1;
    std::string shownText_;
};
