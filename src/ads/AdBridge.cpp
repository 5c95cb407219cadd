/*
 * Keeps the run's bridge and tag in function-local statics built on first use, so no accessor
 * depends on static initialisation order. install() destroys the previous bridge, so don't keep a
 * reference from bridge() across it.
 */
#include "ads/AdBridge.h"

namespace ads {

std::unique_ptr<AdBridge>& Advertising::slot() {
  static std::unique_ptr<AdBridge> b = std::make_unique<NoAds>();
  return b;
}

std::string& Advertising::tag() {
  static std::string t = "AdManager";
  return t;
}

AdBridge& Advertising::bridge() { return *slot(); }

void Advertising::install(std::unique_ptr<AdBridge> bridge) {
  slot() = bridge ? std::move(bridge) : std::make_unique<NoAds>();
}

const std::string& Advertising::managerTag() { return tag(); }
void Advertising::setManagerTag(std::string t) { tag() = std::move(t); }

}  // namespace ads
