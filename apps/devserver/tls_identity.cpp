/*
 * Makes a new P-256 key and a self-signed certificate in memory and writes only the certificate to
 * disk. Make fills one object step by step, so on a failure its destructor frees whatever exists
 * by then. The public key, names and extensions must be in place before signing, because the
 * signature covers them.
 */
#include "tls_identity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace devserver {
namespace {

bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is both issuer and subject, as it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(ext);
  return ok;
}

}  // namespace

TlsIdentity::~TlsIdentity() {
  X509_free(cert_);
  EVP_PKEY_free(key_);
}

std::unique_ptr<TlsIdentity> TlsIdentity::Make(const std::string& certFile, std::string* error) {
  std::unique_ptr<TlsIdentity> id(new TlsIdentity);
  id->key_ = EVP_EC_gen("P-256");
  id->cert_ = X509_new();
  X509* c = id->cert_;
  // Version value 2 means X.509 v3, which extensions require. Validity starts an hour back, so a
  // client clock slightly behind still accepts it.
  bool ok = id->key_ && c && X509_set_version(c, 2) == 1 &&
            ASN1_INTEGER_set(X509_get_serialNumber(c), 1) == 1 &&
            X509_gmtime_adj(X509_getm_notBefore(c), -3600) &&
            X509_gmtime_adj(X509_getm_notAfter(c), 7 * 24 * 3600) &&
            X509_set_pubkey(c, id->key_) == 1;
  if (ok) {
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    ok = X509_set_issuer_name(c, name) == 1 &&
         AddExtension(c, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
         AddExtension(c, NID_basic_constraints, "critical,CA:TRUE") &&
         X509_sign(c, id->key_, EVP_sha256()) > 0;
  }
  if (!ok) {
    *error = "cannot make a TLS certificate";
    return nullptr;
  }
  std::FILE* f = std::fopen(certFile.c_str(), "w");
  if (!f || PEM_write_X509(f, c) != 1) {
    if (f) std::fclose(f);
    *error = "cannot write the TLS certificate to " + certFile;
    return nullptr;
  }
  std::fclose(f);
  return id;
}

}  // namespace devserver
