# shellcheck shell=bash
# What ./play and ./check share. Sourced with the project's root as the working folder.

# Installs those packages of packages.txt that this system lacks.
install_missing_packages() {
    local package missing=() as_root=()
    while read -r package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done < <(grep -E '^[a-z0-9]' packages.txt)
    ((${#missing[@]})) || return 0

    echo "Installing missing packages: ${missing[*]}"
    if ((EUID != 0)); then
        echo "This needs root, so apt-get runs through sudo."
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET FOLDER [TARGET...]: configures the preset the first time, then builds what is out of date.
build() {
    local preset=$1 folder=$2
    shift 2
    [[ -f $folder/build.ninja ]] || cmake --preset "$preset"
    cmake --build "$folder" --target "${@:-all}"
}

# Prints the path of every C++ file of the project, each ended by a NUL.
source_files() {
    find src standin tools tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null || true
}
