#!/usr/bin/env bash
# The store end to end, on one data folder, through the house checkout sheet:
#
#   store_purchase.sh BINARY SCRIPTS_FOLDER WORK_FOLDER
#
# 1. a first run opens the Shop and buys 1000 coins and "No_Ads" (store_buy.txt);
# 2. a restart opens the checkout of 3000 coins and leaves it open: nothing more is bought;
# 3. the game is reinstalled (the save and the settings gone, the store's ledger kept) and
#    "Restore purchases" gives back "No_Ads", and no coins;
# 4. a fresh player's Shop shows the store's prices.
# The state log's coins lines and the save hold the balance at every step. Each run leaves a
# picture: shop_removed.png, checkout_sheet.png, shop_restored.png, shop_prices.png in
# WORK_FOLDER (and in $LILY_E2E_SHOTS/store when set); each is checked by $LILY_IMAGE_CHECK.
set -uo pipefail
bin="$1" scripts="$2" work="$3"
data="$work/data"
fail() { echo "store_purchase.sh: $*" >&2; exit 1; }
# Every run starts from a new player: an old ledger would hold last time's orders.
rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"

# run NAME SCRIPT FRAMES DATA: the game with the script, its state log in $work/NAME.out.
run() {
    "$bin" --headless --screen 540x960 --frames "$3" --script "$scripts/$2" --state-log \
        --data-dir "$4" --screenshot "$work/$1.png" >"$work/$1.out" 2>"$work/$1.err" ||
        fail "the $1 run ended with exit code $?: $(tail -3 "$work/$1.err")"
    if grep -q "error:" "$work/$1.err"; then fail "the $1 run: $(grep error: "$work/$1.err")"; fi
    "$LILY_IMAGE_CHECK" "$work/$1.png" 540x960 || fail "the $1 picture is not right"
    if [[ -n "${LILY_E2E_SHOTS:-}" ]]; then
        mkdir -p "$LILY_E2E_SHOTS/store" && cp "$work/$1.png" "$LILY_E2E_SHOTS/store/"
    fi
}
coins_logged() { sed -n 's/^[0-9]* coins \([0-9]*\)$/\1/p' "$work/$1.out" | tail -1; }
coins_saved() {
    "$LILY_SAVETOOL" dump "$data/playerData.save" | sed -n 's/.*"currCoin":\([0-9]*\).*/\1/p'
}
ads_removed() { grep -qx "ServicesAdsRemoved=i:1" "$data/settings.txt"; }

run shop_removed store_buy.txt 320 "$data"
[[ "$(coins_logged shop_removed)" == 1000 ]] || fail "bought 1000 coins, the log says $(coins_logged shop_removed)"
[[ "$(coins_saved)" == 1000 ]] || fail "bought 1000 coins, the save holds $(coins_saved)"
ads_removed || fail "No_Ads bought, advertisements are not removed"
grep -Eq " Coins_small Consumable Consumed$" "$data/purchases.ledger" || fail "the coins' order is not consumed"
grep -Eq " No_Ads NonConsumable Owned$" "$data/purchases.ledger" || fail "No_Ads is not owned"

run checkout_sheet store_checkout.txt 236 "$data"
[[ "$(coins_logged checkout_sheet)" == 1000 ]] || fail "a restart shows $(coins_logged checkout_sheet) coins"
[[ "$(coins_saved)" == 1000 ]] || fail "an open checkout changed the save to $(coins_saved)"

# Reinstalled: the store's record stays with the player's account.
rm -f "$data"/playerData.save* "$data"/settings.txt*
run shop_restored store_restore.txt 260 "$data"
ads_removed || fail "Restore did not give No_Ads back"
[[ "$(coins_logged shop_restored)" == 0 ]] || fail "Restore gave coins: $(coins_logged shop_restored)"
if [[ -e "$data/playerData.save" ]]; then
    [[ "$(coins_saved)" == 0 ]] || fail "Restore saved $(coins_saved) coins"
fi

run shop_prices store_restore.txt 229 "$work/fresh"
echo "store_purchase.sh: bought, restarted, reinstalled and restored"
