// The village menu's shop and the villagers' chatter.
#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "village/start_ui.h"

namespace rw {

namespace {

// One remark in both languages, so that the drawn index or the fixed constant picks the same
// remark whichever language is in use.
struct Line {
    const char* en;
    const char* pt;
};

// Five entries, matched by the bounds in ShopRandomDialogue. Adding or removing a line means
// changing the draw there as well; the Smith's and the Sage's tables are tied to their own draws
// in the same way.
const Line kShopLines[] = {
    {"Please don't get yourself killed. You are my sole regular customer.",
     "Por favor não se mate. Você é o meu único freguês recorrente."},
    {"I used to sell other stuff. Like food and tools. But now the only product I manage to sell every once "
     "in a "
     "while is the potions.",
     "Eu costumava vender outras coisas. Como comida e ferramentas. Mas agora o único produto que eu consigo "
     "vender "
     "de vez em quando é as poções."},
    {"I won't tell you where I get the potions from, so don't waste your time asking. I can just assure you "
     "I make "
     "enough money with them alone. Yes, they are that cheap to get.",
     "Eu não vou lhe contar onde eu consigo as poções, então não perca seu tempo perguntando. Eu só posso "
     "lhe "
     "assegurar que eu faço dinheiro suficiente com elas sozinhas. Sim, elas são tão baratas de conseguir "
     "assim."},
    {"I may have some interest in herbalism, but I know nothing about potions. I sell them only.",
     "Eu posso ter certo interesse em herbalismo, mas eu não sei nada sobre poções. Eu só as vendo."},
    {"I wanted to add other potions and tonics to the shop's menu, but they are hard to make and some of the "
     "herbs "
     "just don't grow inside a house. Ah! Forget you heard that!",
     "Eu queria adicionar outras poções e tônicos ao menu da loja, mas elas são difíceis de se fazer e "
     "algumas ervas "
     "simplesmente não crescem dentro de casa. Ah! Esqueça que você ouviu isso!"},
};

const Line kSmithLines[] = {
    {"Be careful out there. Don't let your guard down just because you have upgraded gear.",
     "Tenha cuidado por aí. Não baixe sua guarda apenas porque você tem equipamentos melhorados."},
    {"What is your shield made of? There's not even a scratch on it, even though you keep using it to defend "
     "yourself...",
     "Do que o seu escudo é feito? Não há um arranhão sequer nele, mesmo você usando-o para se defender "
     "frequentemente..."},
    {"It has been some time since I last worked on a sword. The few adventurers that pass by always come "
     "with their "
     "weapons polished in the big cities.",
     "Faz algum tempo desde a última vez que trabalhei em uma espada. Os poucos aventureiros que ainda "
     "passam por aqui "
     "sempre vêm com suas armas polidas nas cidades grandes."},
    {"The more I work on a gear, the harder it gets to work on it again. It's like I am reforging the "
     "equipment "
     "every time, layer over layer. It can get pretty messy.",
     "Quanto mais eu trabalho em um equipamento, mais díficil se torna trabalhar nele novamente. É como se "
     "eu "
     "estivesse reforjando o equipamento toda vez, camada por camada. Isso pode acabar virando uma bagunça."},
    {"I can use the same principles I use to work with iron with your bow. It will become more powerful if I "
     "remove "
     "the damage and get a better thread. I just need to remember not to put it on fire.",
     "Posso usar os mesmos princípios que uso para trabalhar com ferro com seu arco. Ele se tornará mais "
     "poderoso se "
     "eu remover o dano e obter um fio melhor. Só preciso me lembrar de não colocar no fogo."},
};

const Line kSageLines[] = {
    {"Strength and vitality are vital attributes. I advise you to invest in them first. Intelligence becomes "
     "more "
     "useful as you beat bosses.",
     "Força e vitalidade são atributos vitais. Eu lhe aconselho a investir neles primeiro. Inteligência "
     "torna-se mais "
     "útil conforme você derrota chefes."},
    {"I once ventured into the Portal myself. That was a long time ago. It did not end well.",
     "Eu mesmo me aventurei no portal uma vez. Foi a muito tempo atrás. Não acabou bem."},
    {"I don't know where you are getting all this gold, and I will accept it as payment, but I can't avoid "
     "worrying "
     "about it causing huge inflation.",
     "Eu não sei de onde você está tirando todo esse ouro, e eu irei aceitá-lo como pagamento, mas não posso "
     "deixar e "
     "me preocupar com isso causando uma grande inflação."},
    {"Good equipment won't be of any use if you don't have the ability to use it properly. Try to balance "
     "your "
     "investments to get the most benefit out of them",
     "Bom equipamento não será de uso algum se você não tiver as habilidades para usá-lo corretamente. Tente "
     "balancear "
     "seus investimentos para conseguir o maior benefício possível."},
    {"Back in my youth, this village was more lively. As people lost interest in the Portal, they stopped "
     "coming. "
     "The very thing we feared was the source of our prosperity. How ironic.",
     "Em minha juventude, essa vila era mais movimentada. Conforme as pessoas pararam de ter interesse no "
     "Portal, elas "
     "pararam de vir. A própria coisa que temíamos era a fonte de nossa prosperidade. Que irônico."},
};

// The item descriptions stand apart from the tables above because they are never drawn at random:
// each belongs to one item and is written when that item is asked about or bought.
const Line kPotionInfo = {
    "Those are health potions. Well, they heal. Remember to wait a bit to drink another to avoid "
    "intoxication.",
    "Essas são poções de saúde. Bem, elas curam. Lembre-se de esperar um pouco para beber outra para evitar "
    "intoxicação."};
const Line kManaPotionInfo = {
    "Those are mana potions. They are really popular among mages. Too bad no mage ever comes to this village "
    "anymore.",
    "Estas são poções de mana. Elas são muito populares com magos. Uma pena que nenhum mago visita a vila "
    "mais."};
const Line kBagInfo = {
    "Some extra pockets for your bag. They allow you to carry one more potion of each type. Don't put two "
    "potions of "
    "different types in the same recipient. Seriously, don't do it.",
    "Alguns bolsos extras para sua mochila. Eles permitem que você carregue uma poção de cada tipo a mais. "
    "Não "
    "coloque duas poções de tipos diferentes no mesmo recipiente. Sério, não faça isso."};

// Shop purchases show their floating texts for half a second; amounts shown through
// CreateMinusValueTxt stay twice as long.
constexpr float kMinusTextSeconds = 0.5f;
constexpr float kUpgradeMinusSeconds = 1.0f;

// Writes the line in the language; any language but English and Portuguese leaves the text alone.
void Say(const Ref<ui::Text>& target, const Line& line, int language) {
    // A missing text object is tolerated, so a scene without that villager's dialogue needs no
    // check in the callers.
    if (!target || (language != 0 && language != 1)) return;
    target->SetText(language == 0 ? line.en : line.pt);
}

}  // namespace

// ---- chatter -----------------------------------------------------------------------------------

void StartUI::ShopRandomDialogue() {
    // The draw starts at 1 and is lowered by one to index the table, so draws of 1 to 5 reach
    // entries 0 to 4. The 6 must stay an exclusive bound, since a draw of 6 would read past the
    // fifth line.
    Say(shopDialogue, kShopLines[engine().random.Range(1, 6) - 1], Language());
}

void StartUI::SmithRandomDialogue() {
    Say(smithDialogue, kSmithLines[engine().random.Range(1, 6) - 1], Language());
}

void StartUI::SageRandomDialogue() {
    Say(sageDialogue, kSageLines[engine().random.Range(1, 6) - 1], Language());
}

// Writes to the same text object as the shopkeeper's chatter, so the description replaces whatever
// remark was there.
void StartUI::ShowPotInfo() {
    Say(shopDialogue, kPotionInfo, Language());
}

void StartUI::ShowMPPotInfo() {
    Say(shopDialogue, kManaPotionInfo, Language());
}

void StartUI::ShowBagInfo() {
    Say(shopDialogue, kBagInfo, Language());
}

// ---- purchases ---------------------------------------------------------------------------------

void StartUI::Set1Potion() {
    // Sets the quantity both kinds of potion are bought in. potionCost is the price of the full
    // quantity; the purchase works out its own price from what fits in the bag, so the gold
    // actually taken can be lower.
    numPotions = 1;
    potionCost = kPotionCost;
}

void StartUI::Set5Potions() {
    numPotions = 5;
    potionCost = 5 * kPotionCost;
}

void StartUI::Set10Potions() {
    numPotions = 10;
    potionCost = 10 * kPotionCost;
}

// The quantity chosen is bought at 20 gold a potion, as far as the bag has room: a full bag buys
// nothing, a bag with room for fewer buys only those (and charges only for them).
namespace {
// Changes the gold and the owned count together or not at all. The count is passed by reference,
// so one routine serves both health and mana potions. paid is written only on success, and the
// caller must look at the result before using it.
bool BuyInto(GeneralGameManager& g, int& owned, int wanted, int& paid) {
    const int room = g.maxPotions - owned;
    // With a limit of 10, 7 owned and 5 wanted, the room is 3, so 3 potions are bought for 60 gold
    // instead of 100. A full bag gives a room of 0 and stops at the next test.
    const int count = wanted < room ? wanted : room;
    if (count <= 0) return false;
    const int price = count * StartUI::kPotionCost;
    // The quantity is cut down to the room but never to the gold: if the potions that fit cost
    // more than the player has, none are bought.
    if (g.totalGold < price) return false;
    g.totalGold -= price;
    owned += count;
    paid = price;
    return true;
}
}  // namespace

// Why a potion cannot be bought: the bag is full, or the gold falls short of what fits.
void StartUI::RefusePotion(int owned) {
    if (!gm) return;
    // Repeats the sum made in BuyInto, so the reason given matches the test that failed. If the
    // way the quantity is limited changes there, it must change here too.
    const int room = gm->maxPotions - owned;
    if (room <= 0) {
        Refuse("Your bag is full. A bigger bag carries more.",
               "Sua bolsa está cheia. Uma bolsa maior leva mais.");
        return;
    }
    // The price named is that of the potions that fit, not of the quantity chosen. With 5 wanted,
    // room for 3 and 50 gold, the price is 60 and the line says that 10 more are needed.
    RefuseGold((numPotions < room ? numPotions : room) * kPotionCost);
}

void StartUI::BuyPotions() {
    // The description is written first, so it appears whether or not the purchase goes through;
    // the refusal has a line of its own and does not overwrite it.
    ShowPotInfo();
    int paid = 0;
    if (!gm) return;
    if (!BuyInto(*gm, gm->potions, numPotions, paid)) {
        RefusePotion(gm->potions);
        return;
    }
    // Shows what was really paid, which for a nearly full bag is less than the price of the chosen
    // quantity. The save follows so that the gold and the potions are stored together.
    SpawnMarker(minusValue, charGoldTxt ? &charGoldTxt->gameObject() : nullptr,
                "-" + GeneralGameManager::SimplifiedValue(paid), kMinusTextSeconds);
    gm->Save();
}

// The same steps as BuyPotions on the mana count. Both kinds share the quantity chosen and the
// limit maxPotions, but each is counted against that limit separately.
void StartUI::BuyMPPotions() {
    ShowMPPotInfo();
    int paid = 0;
    if (!gm) return;
    if (!BuyInto(*gm, gm->mpPotions, numPotions, paid)) {
        RefusePotion(gm->mpPotions);
        return;
    }
    SpawnMarker(minusValue, charGoldTxt ? &charGoldTxt->gameObject() : nullptr,
                "-" + GeneralGameManager::SimplifiedValue(paid), kMinusTextSeconds);
    gm->Save();
}

void StartUI::BuyBag() {
    ShowBagInfo();
    if (!gm) return;
    // The size is tested before the gold, so a player who lacks both is told about the limit and
    // not sent off to earn gold for nothing. RefreshRefusals marks the button with the same
    // comparison, so the two have to change together.
    if (gm->maxPotions > kMostPotions) {
        Refuse("The bag cannot grow any bigger.", "A bolsa não pode crescer mais.");
        return;
    }
    if (gm->totalGold < bagCost) {
        RefuseGold(bagCost);
        return;
    }
    // The price is taken and shown before the level goes up, so the marker names the amount paid.
    // bagCost is not recomputed here although the next price depends on bagLevel.
    gm->totalGold -= bagCost;
    SpawnMarker(minusValue, charGoldTxt ? &charGoldTxt->gameObject() : nullptr,
                "-" + GeneralGameManager::SimplifiedValue(bagCost), kMinusTextSeconds);
    SpawnMarker(plusOne, buyBagButton ? &buyBagButton->gameObject() : nullptr, "", kMinusTextSeconds);
    // One more slot applies to health and mana potions alike, since both are limited by
    // maxPotions.
    gm->maxPotions += 1;
    gm->bagLevel += 1;
    gm->Save();
}

void StartUI::BuyTeleport() {
    // Returns without a message when the teleport cannot be bought. A second one cannot be charged
    // while the first is pending: the flag stays set until StartGame clears it. At least one
    // circle is needed, because the circle count becomes the entry wave below.
    if (!gm || gm->buyedTeleport || gm->totalGold < tpCost || gm->circles == 0) return;
    gm->totalGold -= tpCost;
    gm->buyedTeleport = true;
    gm->enterWave = gm->circles;
}

// For charges made outside this shop's own purchases: it only shows the amount beside the gold and
// takes nothing, so the caller has to subtract the gold itself.
void StartUI::CreateMinusValueTxt(int v) {
    SpawnMarker(minusValue, charGoldTxt ? &charGoldTxt->gameObject() : nullptr,
                "-" + GeneralGameManager::SimplifiedValue(v), kUpgradeMinusSeconds);
}

}  // namespace rw
