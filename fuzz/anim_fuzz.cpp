// Skeleton and clip data: a skeleton file (posed through each of its animations when it
// parses), one clip and a list of clips (sampled on a node tree when they parse).
#include "engine/anim/animation_clip.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_pose.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

namespace {
void sampleAll(const fl::AnimationClip& clip) {
  fl::World world;
  fl::Node* root = fl::Node::create("root");
  fl::Node::create("a", root);
  fl::Node::create("b", fl::Node::create("c", root));
  for (float t : {0.0f, clip.duration() * 0.5f, clip.duration(), clip.duration() + 1})
    clip.sample(root, t);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fl::fuzz::quietLog();
  std::string_view text = fl::fuzz::text(data, size);
  if (auto skeleton = fl::SkeletonData::parse(text, "fuzz")) {
    fl::SkeletonPose pose(skeleton);
    for (const auto& animation : skeleton->animations()) {
      for (float t : {0.0f, animation.duration * 0.5f, animation.duration}) {
        pose.setToSetup();
        pose.apply(animation, t);
        pose.updateWorld();
      }
    }
  }
  if (auto clip = fl::AnimationClip::parse(text, "fuzz")) sampleAll(*clip);
  for (const auto& clip : fl::AnimationClip::parseList(text, "fuzz")) sampleAll(*clip);
  return 0;
}
