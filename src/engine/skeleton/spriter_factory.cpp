/*
 * Reads a skeleton file into images and animations that spriters share. The order of reading
 * matters: folders come first, since poses look up their pictures in them, then each animation's
 * timelines, and last its mainline, whose references are checked against those timelines. Numbers
 * from the file pass through `positionIn` before they serve as positions, so the playing code can
 * index without checks of its own.
 */
#include "engine/skeleton/spriter_factory.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/core/xml.h"
#include "engine/system/folder.h"

namespace drunvald {
namespace {

// A figure adds a group for every slot up to the highest one used, so this bounds how many a file
// can ask for.
constexpr std::size_t kMostSlots = 256;

/// By the number of their inner points. Any other curve is read as linear.
constexpr std::array<std::string_view, KeyCurve::kMostInnerPoints + 1> kCurveNames = {"linear", "quadratic", "cubic",
                                                                                      "quartic", "quintic"};

/// Nothing unless the number is a position in a list of `count` entries.
std::optional<std::size_t> positionIn(std::size_t count, std::optional<double> number) {
    // The check comes before the cast because converting a double that does not fit is undefined.
    // Written as a negation, it turns away NaN as well. With a count of 3, 2.7 gives 2, while 3
    // and -1 give nothing.
    if (!number || !(*number >= 0 && *number < static_cast<double>(count))) return std::nullopt;
    return static_cast<std::size_t>(*number);
}

KeyCurve readCurve(const XmlElement& key) {
    const std::string name = key.attribute("curve_type").value_or("linear");
    KeyCurve curve{.isInstant = name == "instant"};
    const auto known = std::ranges::find(kCurveNames, name);
    // The position of the name is also the number of points to read: "cubic" is at 2, so `c1` and
    // `c2` are taken, and a missing one counts as 0. An unknown name, "instant" among them, reads
    // none.
    for (int i = 1; known != kCurveNames.end() && i <= known - kCurveNames.begin(); ++i) {
        curve.innerPoints.push_back(key.number("c" + std::to_string(i)).value_or(0));
    }
    return curve;
}

/// A key with a reference that leads nowhere shows nothing: leaving out one bone would hang the rest on wrong parents.
SkeletalAnimation::MainlineKey readMainlineKey(const XmlElement& element, const SkeletalAnimation& animation) {
    SkeletalAnimation::MainlineKey mainlineKey{.time = element.number("time").value_or(0)};
    // Bones are read first, so that parts can refer to them as parents by position.
    for (const std::string_view label : {"bone_ref", "object_ref"}) {
        for (const XmlElement* reference : element.childrenLabelled(label)) {
            const auto timeline = positionIn(animation.timelines.size(), reference->number("timeline").value_or(0));
            // Without a timeline the count is 0, so `key` is empty too, and the one check below
            // covers both.
            const std::size_t keyCount = timeline ? animation.timelines[*timeline].keys.size() : 0;
            const auto key = positionIn(keyCount, reference->number("key").value_or(0));
            // The key keeps its time, so it blanks the figure from then on instead of letting the
            // key before it last longer.
            if (!key) return {.time = mainlineKey.time};
            // Only references read so far are counted, so a parent always comes before its child.
            // One that points further ahead is dropped, and the entry then hangs on no bone.
            const auto parent = positionIn(mainlineKey.references.size(), reference->number("parent"));
            mainlineKey.references.push_back(
                {*timeline, *key, parent, positionIn(kMostSlots, reference->number("z_index"))});
        }
    }
    return mainlineKey;
}

}  // namespace

// The result is never null. After a failure it has no animations, and `animation` answers with an
// empty one.
std::shared_ptr<SpriterFactory> SpriterFactory::load(const Folder& resources, std::string_view path, Log& log) {
    std::string file(path);
    std::ranges::replace(file, '\\', '/');
    auto factory = std::make_shared<SpriterFactory>();
    // The folder keeps its final slash, ready for a picture's name: "figures/hero.xml" gives
    // "figures/". Without a slash, `npos + 1` wraps to 0 and the folder is empty.
    factory->path_ = file.substr(0, file.rfind('/') + 1);
    if (const auto root = parseXml(resources.read(file).value_or(""))) factory->read(*root);
    if (factory->animations_.empty()) log.error("The skeleton \"{}\" is missing or damaged", path);
    return factory;
}

void SpriterFactory::read(const XmlElement& root) {
    for (const XmlElement* folder : root.childrenLabelled("folder")) {
        folders_.emplace_back();
        for (const XmlElement& file : folder->children) {
            // Images are numbered straight through all folders: if the first folder holds two
            // files, the second folder's first file is image 2.
            folders_.back().push_back(images_.size());
            images_.push_back({.name = file.attribute("name").value_or(""),
                               .pivotX = file.number("pivot_x").value_or(0),
                               .pivotY = file.number("pivot_y").value_or(1),
                               .isImage = file.attribute("type").value_or("image") == "image"});
        }
    }
    const XmlElement* entity = root.child("entity");
    if (!entity) return;
    for (const XmlElement* animation : entity->childrenLabelled("animation")) {
        animations_.push_back(readAnimation(*animation));
    }
}

SkeletalAnimation SpriterFactory::readAnimation(const XmlElement& element) const {
    // Only the exact word "false" turns looping off; a missing attribute leaves it on.
    SkeletalAnimation animation{.name = element.attribute("name").value_or(""),
                                .length = element.number("length").value_or(0),
                                .looping = element.attribute("looping") != "false"};
    for (const XmlElement* timeline : element.childrenLabelled("timeline")) {
        animation.timelines.push_back(readTimeline(*timeline));
    }
    if (const XmlElement* mainline = element.child("mainline")) {
        for (const XmlElement* key : mainline->childrenLabelled("key")) {
            animation.mainline.push_back(readMainlineKey(*key, animation));
        }
    }
    return animation;
}

SkeletalAnimation::Timeline SpriterFactory::readTimeline(const XmlElement& element) const {
    // Timelines of other types, such as bones, are still posed, but `Spriter::redraw` draws
    // nothing for them.
    SkeletalAnimation::Timeline timeline{.isSprite = element.attribute("object_type").value_or("sprite") == "sprite"};
    for (const XmlElement* key : element.childrenLabelled("key")) {
        for (const XmlElement& pose : key->children) {
            // A spin of -1 means clockwise; any other value, or none, turns counter-clockwise.
            timeline.keys.push_back(
                {key->number("time").value_or(0), key->number("spin") == -1, readCurve(*key), readPose(pose)});
        }
    }
    return timeline;
}

BonePose SpriterFactory::readPose(const XmlElement& element) const {
    BonePose pose;
    // The picture's own pivot goes in first and serves as the default for the attributes taken
    // below. A bone without a folder or file keeps the plain defaults and has no image.
    if (const auto folder = positionIn(folders_.size(), element.number("folder"))) {
        if (const auto file = positionIn(folders_[*folder].size(), element.number("file"))) {
            pose.image = folders_[*folder][*file];
            pose.pivotX = images_[*pose.image].pivotX;
            pose.pivotY = images_[*pose.image].pivotY;
        }
    }
    // An absent attribute leaves the field as it was: with a picture pivot of 0.5 and no
    // `pivot_x`, the pose keeps 0.5.
    const auto take = [&](std::string_view name, double& field) { field = element.number(name).value_or(field); };
    take("x", pose.x);
    take("y", pose.y);
    take("angle", pose.angle);
    take("scale_x", pose.scaleX);
    take("scale_y", pose.scaleY);
    take("a", pose.alpha);
    take("pivot_x", pose.pivotX);
    take("pivot_y", pose.pivotY);
    return pose;
}

void SpriterFactory::replaceParts(std::string_view oldName, std::string_view newName, const PartBuilder& builder) {
    if (animations_.empty()) return;
    // Parts are looked up by the first picture of each timeline in the first animation only. The
    // change is made to the shared image entry, though, so it shows in every animation that uses
    // that image, and a spriter picks up the new name at its next redraw.
    for (const SkeletalAnimation::Timeline& timeline : animations_.front().timelines) {
        if (!timeline.isSprite || timeline.keys.empty() || !timeline.keys.front().pose.image) continue;
        PartImage& image = images_[*timeline.keys.front().pose.image];
        if (!image.isImage || image.name != oldName) continue;
        image.name = newName;
        image.builder = builder;
    }
}

const SkeletalAnimation& SpriterFactory::animation(std::string_view name) const {
    // Static, so that the returned reference stays valid. It has no keys and a length of 0, so a
    // spriter shows nothing and does not play.
    static const SkeletalAnimation kNone;
    if (animations_.empty()) return kNone;
    const auto named = std::ranges::find(animations_, name, &SkeletalAnimation::name);
    // An unknown name falls back to the first animation, and of several with the same name the
    // first is taken.
    return named != animations_.end() ? *named : animations_.front();
}

}  // namespace drunvald
