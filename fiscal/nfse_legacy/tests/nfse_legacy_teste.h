// What the older NFS-e component's tests share: a component configured with the test PKI's
// certificate and the fixture settings files, a writer that gives a recorded RPS text and a
// reader that takes the number from a text (for tests that want fixed bytes rather than a
// layout's), and the
// independent judges (xmllint, xmlsec1, openssl). Header-only: each test program compiles
// only its own _test.cpp.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <variant>

#include <sys/wait.h>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace nfse_legacy::teste {

// The company of the test PKI's client certificate.
inline constexpr const char* kCNPJCertificado = "12345678000195";

inline std::string Fixture(const std::string& nome) {
  return qvtest::FixturePath("nfse_legacy/" + nome);
}

// Settings files from the fixtures, every saved file below `pasta`, the test certificate.
inline void Configurar(TRUViNFSe& c, const std::string& pasta) {
  TConfiguracoesNFSe& conf = c.Configuracoes();
  conf.Geral().SetPathIniCidades(Fixture(""));
  conf.Geral().SetPathIniProvedor(Fixture(""));
  conf.Arquivos().SetPathSalvar(pasta + "/salvar");
  conf.Arquivos().SetPathGer(pasta + "/nfse");
  conf.Geral().SetSSLLib(dfe::libOpenSSL);
  conf.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  conf.Certificados().SetSenha(qvtest::kPkiPassword);
  conf.WebServices().SetAmbiente(dfe::taHomologacao);
}

// In a layout writer's place: it writes the recorded RPS and sets the note's Id as the
// ABRASF writers do (number followed by series).
class TEscritorGravado : public TNFSeWClass {
public:
  TEscritorGravado(TNFSeW& facade, std::string rps) : TNFSeWClass(facade), rps_(std::move(rps)) {}
  std::string ClassName() const override { return "TEscritorGravado"; }
  bool GerarXml() override {
    Gerador().ListaDeAlertas().Clear();
    Gerador().SetArquivoFormatoXML(rps_);
    NFSe->InfID.ID = NFSe->IdentificacaoRps.Numero + NFSe->IdentificacaoRps.Serie;
    return true;
  }

private:
  std::string rps_;
};

inline TCriarEscritorNFSe EscritorGravado(const std::string& rps) {
  return [rps](TLayOutXML, TNFSeW& f) { return std::make_unique<TEscritorGravado>(f, rps); };
}

// In the layout reader's place: the number of the note (or of the RPS) and its
// verification code, read as any reader reads them.
class TLeitorNumero : public TNFSeR {
public:
  using TNFSeR::TNFSeR;
  bool LerXml() override {
    dfe::TLeitor& l = Leitor();
    l.SetGrupo(l.Arquivo());
    NFSe->Numero = std::get<std::string>(l.rCampo(dfe::tcStr, "Numero"));
    NFSe->CodigoVerificacao = std::get<std::string>(l.rCampo(dfe::tcStr, "CodigoVerificacao"));
    return true;
  }
};

inline TCriarLeitorNFSe LeitorNumero() {
  return [](TNFSe& n) { return std::make_unique<TLeitorNumero>(n); };
}

// The message of the failure `chamada` raises; "(nenhum erro)" when it raises none.
template <class F>
std::string Erro(F&& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

struct TResultado {
  bool ok = false;
  std::string saida;  // what the command printed, both streams
};

inline TResultado Executar(const std::string& comando) {
  TResultado r;
  FILE* f = popen((comando + " 2>&1").c_str(), "r");
  if (!f) return {false, "não foi possível executar: " + comando};
  char bloco[4096];
  size_t n = 0;
  while ((n = fread(bloco, 1, sizeof bloco, f)) > 0) r.saida.append(bloco, n);
  const int status = pclose(f);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

inline bool TemComando(const char* nome) {
  return Executar(std::string("command -v ") + nome).ok;
}

// xmllint's verdict on the text against nfse-abrasf/<xsd>.
inline TResultado ValidarSchema(const std::string& xml, const std::string& xsd,
                                const qvtest::TTempDir& dir) {
  const std::string arquivo = dir.File("schema.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfse-abrasf/" + xsd +
                  "' '" + arquivo + "'");
}

// The element whose attribute a signature references, for xmlsec1's --id-attr.
struct TIdAssinado {
  std::string atributo;
  std::string ns;
  std::string elemento;
};

// xmlsec1's verdict on every signature of the text, trusting the test CA.
inline TResultado VerificarAssinatura(const std::string& xml,
                                      std::initializer_list<TIdAssinado> ids,
                                      const qvtest::TTempDir& dir) {
  const std::string arquivo = dir.File("assinado.xml");
  qvtest::WriteFile(arquivo, xml);
  std::string comando = "xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") + "'";
  for (const TIdAssinado& id : ids)
    comando += " --id-attr:" + id.atributo + " '" + id.ns + ":" + id.elemento + "'";
  return Executar(comando + " '" + arquivo + "'");
}

// The text without a leading XML declaration.
inline std::string SemDeclaracao(const std::string& xml) {
  if (xml.rfind("<?xml", 0) != 0) return xml;
  return xml.substr(xml.find("?>") + 2);
}

}  // namespace nfse_legacy::teste
