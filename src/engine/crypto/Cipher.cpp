#include "engine/crypto/Cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <string>

namespace horde {
namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

std::string CheckKeyAndIv(std::string_view key, std::string_view iv) {
    if (key.size() != Cipher::KeySize) {
        return "the cipher key must be 16 bytes, it is " + std::to_string(key.size());
    }
    if (iv.size() != Cipher::BlockSize) {
        return "the cipher IV must be 16 bytes, it is " + std::to_string(iv.size());
    }
    return {};
}

const unsigned char* Raw(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// One EVP pass in either direction. OpenSSL's error queue is cleared on failure so that a
// rejected record does not leave stale errors for the next unrelated OpenSSL call to report.
Result<Bytes> Run(bool encrypt, std::span<const std::uint8_t> input, std::string_view key, std::string_view iv) {
    // EVP counts in int; save records are a few hundred bytes, so this only stops nonsense.
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - Cipher::BlockSize) {
        return Result<Bytes>::Fail("AES input is too large: " + std::to_string(input.size()) + " bytes");
    }
    Context context(EVP_CIPHER_CTX_new());
    if (!context) {
        return Result<Bytes>::Fail("could not create an AES cipher context");
    }
    // Room for the input plus one block of padding.
    Bytes output(input.size() + Cipher::BlockSize);
    int written = 0;
    int finalWritten = 0;
    const bool ok =
        EVP_CipherInit_ex2(context.get(), EVP_aes_128_cbc(), Raw(key), Raw(iv), encrypt ? 1 : 0, nullptr) == 1 &&
        EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) == 1 &&
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) == 1;
    if (!ok) {
        ERR_clear_error();
        return Result<Bytes>::Fail(encrypt ? "AES encryption failed"
                                           : "AES decryption failed: bad padding (wrong key or "
                                             "damaged data)");
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return Result<Bytes>::Ok(std::move(output));
}

}  // namespace

Result<Bytes> Cipher::Encrypt(std::span<const std::uint8_t> plain, std::string_view key, std::string_view iv) {
    if (std::string problem = CheckKeyAndIv(key, iv); !problem.empty()) {
        return Result<Bytes>::Fail(std::move(problem));
    }
    return Run(true, plain, key, iv);
}

Result<Bytes> Cipher::Decrypt(std::span<const std::uint8_t> cipher, std::string_view key, std::string_view iv) {
    if (std::string problem = CheckKeyAndIv(key, iv); !problem.empty()) {
        return Result<Bytes>::Fail(std::move(problem));
    }
    if (cipher.empty() || cipher.size() % BlockSize != 0) {
        return Result<Bytes>::Fail("AES ciphertext must be a positive multiple of 16 bytes, it is " +
                                   std::to_string(cipher.size()));
    }
    return Run(false, cipher, key, iv);
}

}  // namespace horde
