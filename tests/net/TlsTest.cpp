#include "tests/net/NetFixture.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace {

// A self-signed certificate for 127.0.0.1, made for the test.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    Identity()
    {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // The value 2 selects X.509 version 3, which the subjectAltName and basicConstraints
        // extensions added below require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The validity window runs from one hour before construction to one hour after, so the
        // certificate is current for the whole run.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is both issuer and subject in the extension context, as a self-signed
        // certificate needs.
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, key, EVP_sha256());
    }
    ~Identity()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    void writeCertificate(const std::string& path) const
    {
        FILE* f = std::fopen(path.c_str(), "w");
        PEM_write_X509(f, cert);
        std::fclose(f);
    }

    // "sha256//" and the base64 of the digest of the DER public key.
    std::string pin() const
    {
        // With *der null, i2d_PUBKEY allocates the DER buffer itself; OPENSSL_free releases it
        // once hashed.
        unsigned char* der = nullptr;
        int len = i2d_PUBKEY(key, &der);
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(der, static_cast<size_t>(len), digest);
        OPENSSL_free(der);
        // A 32-byte digest encodes to ceil(32/3)*4 = 44 characters plus EVP_EncodeBlock's
        // terminating NUL, well within 64; n excludes the NUL.
        unsigned char b64[64];
        int n = EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
        return "sha256//" + std::string(reinterpret_cast<char*>(b64), static_cast<size_t>(n));
    }
};

class TlsTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The route is added before start(), as TestServer requires.
        server = std::make_unique<nettest::TestServer>(identity.cert, identity.key);
        server->http().Get(
            "/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server->start();
        caFile = home->path() + "/ca.pem";
        identity.writeCertificate(caFile);
    }
    void TearDown() override
    {
        // Destroying the server first stops and joins its thread before the base fixture tears
        // down.
        server.reset();
        AppTest::TearDown();
    }

    std::optional<net::Error> fetch(const net::Session::Config& config)
    {
        net::Session session(config);
        std::optional<net::Error> error;
        bool done = false;
        // The body is checked only when no error came back; the error is copied out for the caller
        // either way.
        session.send(net::Request::get(server->url("/hello")), [&](const net::Response& r, const auto& e) {
            error = e;
            done = true;
            if (!e) {
                EXPECT_EQ(r.body, "hello");
            }
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return error;
    }

    Identity identity;
    std::unique_ptr<nettest::TestServer> server;
    std::string caFile;
};

} // namespace

TEST_F(TlsTest, StandardChecksAndPublicKeyPins)
{
    // Without a CA file, the self-signed certificate fails the standard checks.
    net::Session::Config untrusted;
    auto error = fetch(untrusted);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, net::Error::ServerCertificateUntrusted);

    net::Session::Config trusted;
    trusted.caFile = caFile;
    EXPECT_FALSE(fetch(trusted));

    net::Session::Config pinned = trusted;
    pinned.pinnedPublicKeys = {"sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", identity.pin()};
    EXPECT_FALSE(fetch(pinned));

    net::Session::Config wrongPin = trusted;
    wrongPin.pinnedPublicKeys = {"sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="};
    error = fetch(wrongPin);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, net::Error::ServerCertificateUntrusted);
}
