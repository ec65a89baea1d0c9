/*
 * Keeps the server's files in one folder closed to other users, and makes the key and self-signed
 * certificate that its HTTPS address needs. ensureCertificate builds the pair with OpenSSL, turns
 * both into PEM text in memory and stores them through writePrivateFile. writeClientSettings
 * stores the address and the certificate's path the same way, replacing the old file by a rename.
 * MailFile appends instead, so earlier messages stay. Failures surface as exceptions.
 */
#include "standin/server/data_folder.h"

#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <fmt/core.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drunvald::standin {
namespace {

namespace fs = std::filesystem;

// Ten years of 365 days, without leap days.
constexpr long kValidSeconds = 10L * 365 * 24 * 60 * 60;
// The certificate starts being valid an hour in the past, so a client whose clock runs slightly
// behind still accepts it.
constexpr long kClockSlackSeconds = 60 * 60;
constexpr int kSerialBits = 63;

// The freeing function is a template argument, so the deleter holds no state and the smart pointer
// needs no room for a function pointer.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* pointer) const { Free(pointer); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertificatePointer = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPointer = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using NumberPointer = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>>;

// OpenSSL reports failure through return values. Throwing here lets the smart pointers free what
// was made so far.
void check(bool success, const char* what) {
    if (!success) throw std::runtime_error(fmt::format("cannot make the certificate: {}", what));
}

void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is given as both issuer and subject. The "hash" key identifier is computed
    // from the subject's public key, so that key must be set before the extensions are added.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "an extension");
    // X509_add_ext stores a copy, so the original still has to be freed here.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// The signature covers the other fields, so signing comes last; a field changed afterwards would
// make it invalid.
CertificatePointer selfSigned(EVP_PKEY* key) {
    CertificatePointer certificate(X509_new());
    X509* raw = certificate.get();
    // Versions count from zero: 2 means X.509 version 3, the one that allows extensions.
    check(X509_set_version(raw, 2) == 1, "the version");
    NumberPointer serial(BN_new());
    check(BN_rand(serial.get(), kSerialBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "the serial number");
    BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(raw));
    X509_gmtime_adj(X509_getm_notBefore(raw), -kClockSlackSeconds);
    X509_gmtime_adj(X509_getm_notAfter(raw), kValidSeconds);
    check(X509_set_pubkey(raw, key) == 1, "the public key");
    X509_NAME* name = X509_get_subject_name(raw);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(raw, name);
    // It is its own authority: the game trusts this one certificate and nothing that it could sign.
    addExtension(raw, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(raw, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(raw, NID_ext_key_usage, "serverAuth");
    // Clients match the host against these names. The settings file uses the numeric address,
    // which needs the IP entry; a DNS entry alone would not match it.
    addExtension(raw, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    addExtension(raw, NID_subject_key_identifier, "hash");
    // X509_sign returns the size of the signature, not 1, on success.
    check(X509_sign(raw, key, EVP_sha256()) > 0, "the signature");
    return certificate;
}

template <class Write>
std::string pemText(Write write) {
    BioPointer bio(BIO_new(BIO_s_mem()));
    check(write(bio.get()) == 1, "the PEM text");
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &bytes);
    // The bytes belong to the BIO, so they are copied before it is freed on return.
    return std::string(bytes, static_cast<size_t>(size));
}

/// Opens for writing with the permissions of a secret, whatever the umask says.
int openPrivate(const fs::path& path, int flags) {
    // The mode given here applies only to a file being created, and the umask can narrow it. The
    // fchmod that follows also covers a file that existed with other permissions.
    const int file = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) throw std::runtime_error("cannot write " + path.filename().string());
    ::fchmod(file, 0600);
    // The caller owns the descriptor and must close it, also when writing throws.
    return file;
}

void writeAll(int file, std::string_view content) {
    while (!content.empty()) {
        // A write may take only part of the content, so the loop drops what was written and goes
        // on with the rest.
        const ssize_t written = ::write(file, content.data(), content.size());
        if (written <= 0) throw std::runtime_error("cannot write a file of the data folder");
        content.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {
    fs::create_directories(root_);
    // Replaces the permissions of a folder that already existed, too.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::replace);
}

void DataFolder::ensureCertificate() const {
    // Key and certificate must match, so when either is missing both are made anew.
    if (fs::exists(key()) && fs::exists(certificate())) return;
    const KeyPointer key(EVP_EC_gen("P-256"));
    check(key != nullptr, "the key");
    const CertificatePointer certificate = selfSigned(key.get());
    // The local key hides the method of the same name, hence "this->". On a first run the key is
    // written first, so a stop between the two files leaves the certificate missing and the next
    // call starts over.
    writePrivateFile(this->key(), pemText([&](BIO* bio) {
                         return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                     }));
    writePrivateFile(this->certificate(),
                     pemText([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); }));
}

void DataFolder::writeClientSettings(int port) const {
    // The path is made absolute so that it holds whatever directory the reader runs in.
    writePrivateFile(clientSettings(), fmt::format("# Written by the local stand-in server at each start.\n"
                                                   "server_address = https://127.0.0.1:{}/\n"
                                                   "trusted_certificate = {}\n",
                                                   port, fs::absolute(certificate()).string()));
}

void MailFile::deliver(std::string_view accountName, std::string_view message) {
    // With O_APPEND each write lands at the end of the file. The blank line after a message parts
    // it from the next.
    const int file = openPrivate(path_, O_APPEND);
    try {
        writeAll(file, fmt::format("To: {}\n{}\n\n", accountName, message));
    } catch (...) {
        ::close(file);
        throw;
    }
    ::close(file);
}

void writePrivateFile(const fs::path& path, std::string_view content) {
    fs::path temporary = path;
    temporary += ".new";
    // O_TRUNC empties a ".new" file that an earlier failed attempt left behind.
    const int file = openPrivate(temporary, O_TRUNC);
    try {
        writeAll(file, content);
        // The content must reach the disk before the rename; otherwise a crash could leave the
        // final name on an incomplete file.
        if (::fsync(file) != 0) throw std::runtime_error("cannot sync a file of the data folder");
    } catch (...) {
        ::close(file);
        throw;
    }
    ::close(file);
    // The temporary file lies in the same folder, so the rename replaces the old file in one step.
    // Until then the old content stays readable.
    fs::rename(temporary, path);
}

}  // namespace drunvald::standin
