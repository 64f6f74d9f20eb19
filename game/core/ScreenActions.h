#pragma once
// The screen buttons' actions: makes the methods the game scene's buttons call reachable from
// scene data (engine::ClickActionMethods).

void RegisterScreenActions();
