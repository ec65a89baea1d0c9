#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeletal_animation.h"

namespace drunvald {

class DisplayObject;
class Folder;
class Group;
class Log;
struct XmlElement;

/// The part pictures and animations of one SCML file, shared by all the figures that are made from it.
class SpriterFactory {
public:
    /// Makes a part inside the given group, in place of a plain picture.
    using PartBuilder = std::function<DisplayObject&(Group&)>;

    struct PartImage {
        std::string name;
        double pivotX = 0;
        double pivotY = 1;
        /// A picture of its own, rather than a part of an atlas or a sound; only those are swapped.
        bool isImage = true;
        PartBuilder builder;
    };

    /// A missing or damaged file is logged, and gives a factory whose figures show nothing.
    static std::shared_ptr<SpriterFactory> load(const Folder& resources, std::string_view path, Log& log);

    /// Renames a picture that the first animation starts with. Every figure follows at its next redraw.
    void replaceParts(std::string_view oldName, std::string_view newName, const PartBuilder& builder = {});

    /// The first animation stands in for a name that the file lacks.
    const SkeletalAnimation& animation(std::string_view name) const;
    const PartImage& image(std::size_t number) const { return images_[number]; }
    /// What the pictures' names are relative to; empty, or ends in "/".
    const std::string& path() const { return path_; }

private:
    void read(const XmlElement& root);
    SkeletalAnimation readAnimation(const XmlElement& element) const;
    SkeletalAnimation::Timeline readTimeline(const XmlElement& element) const;
    BonePose readPose(const XmlElement& element) const;

    std::string path_;
    std::vector<PartImage> images_;
    std::vector<std::vector<std::size_t>> folders_;  ///< Numbers of `images_`.
    std::vector<SkeletalAnimation> animations_;
};

}  // namespace drunvald
