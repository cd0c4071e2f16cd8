/*
 * Turns the body part into its preference key, reads the stored label and looks it up in a table
 * of pointers to the sprite members. Another body part returns before anything is read.
 */
#include "shop/outfit_retriever.h"

#include "platform/core/preferences.h"

namespace skyswing {

void OutfitRetriever::OnLoad() {
    const char* key = bodyPart == "Head" ? "headSkin" : bodyPart == "Body" ? "bodySkin" : bodyPart == "Legs" ? "legsSkin" : nullptr;
    if (!key) return;
    currentOutfit = platform::Preferences::GetString(key, "");
    const std::pair<const char*, const std::string*> icons[] = {
        {"Default", &regular},          {"BlackAndWhite", &blackAndWhite}, {"CyanAndOrange", &cyanAndOrange},
        {"CyanAndPurple", &cyanAndPurple}, {"CyanAndWhite", &cyanAndWhite}, {"Gold", &gold},
        {"GreenAndBlack", &greenAndBlack}, {"GreenAndRed", &greenAndRed},   {"Pineapple", &pineapple},
        {"PurpleAndBlue", &purpleandBlue}, {"YellowAndOrange", &yellowandOrange}, {"Pink", &pink},
        {"Zolo", &Zolo},
    };
    // The label is compared by its text, case included. One that is not in the table leaves the
    // image's sprite as it was.
    for (const auto& [label, sprite] : icons)
        if (currentOutfit == label) {
            if (image) image->sprite = *sprite;
            return;
        }
}

}  // namespace skyswing
