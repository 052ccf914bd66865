#pragma once
// Planted: a directory of game/ that is not in the subsystems' order.
