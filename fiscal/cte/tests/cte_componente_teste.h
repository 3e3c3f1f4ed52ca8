// What the CT-e component's tests share: a component configured with the test PKI's
// certificate and one schemas folder (the official CT-e 4.00 package and the distribution
// one), documents of the shared fixtures issued by the certificate's company, and the
// failure text of a call. Header-only: each test file compiles only its own _test.cpp.
#pragma once

#include <string>

#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace cte::teste {

// The company of the test PKI's client certificate.
inline constexpr const char* kCNPJCertificado = "12345678000195";

inline std::string MontarPastaSchemas(const std::string& destino) {
  rtl::ForceDirectories(destino);
  for (const char* pacote : {"cte/4.00-RTC_1.14", "cte/distdfe-1.00"}) {
    const std::string origem = qvtest::SchemasDir() + "/" + pacote;
    for (const std::string& arquivo : rtl::FindFiles(origem, "*.xsd"))
      qvtest::WriteFile(destino + "/" + rtl::ExtractFileName(arquivo), qvtest::ReadFile(arquivo));
  }
  return destino;
}

inline void Configurar(TRUViCTe& cte, const std::string& pasta, bool comSchemas = true) {
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Arquivos().SetPathSalvar(pasta + "/salvar");
  c.Arquivos().SetPathCTe(pasta + "/cte");
  c.Arquivos().SetPathEvento(pasta + "/evento");
  c.Arquivos().SetPathInu(pasta + "/inu");
  c.Arquivos().DownloadDFe().PathDownload = pasta + "/download";
  if (comSchemas && !qvtest::SchemasDir().empty())
    c.Arquivos().SetPathSchemas(MontarPastaSchemas(pasta + "/schemas"));
  c.Geral().SetSSLLib(dfe::libOpenSSL);
  c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  c.Certificados().SetSenha(qvtest::kPkiPassword);
  c.WebServices().SetUF("SP");
  c.WebServices().SetAmbiente(dfe::taHomologacao);
  cte.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
}

// A CT-e of the shared road example, number nCT, issued by the certificate's company, with
// no protocol or signature of the fixture's.
inline Conhecimento& NovoConhecimento(TRUViCTe& cte, int nCT, const char* fixture = "cte_normal_57.xml") {
  Conhecimento& c = cte.Conhecimentos().Add();
  exemplos::LerFixture(fixture, c.CTe());
  TCTe& m = c.CTe();
  m.procCTe = TProcCTe();
  m.signature = dfe::TSignature();
  m.infCTeSupl.qrCodCTe.clear();
  m.emit.CNPJ = kCNPJCertificado;
  m.ide.nCT = nCT;
  m.ide.cCT = 0;
  m.infCTe.Id.clear();
  return c;
}

template <class F>
std::string Erro(F&& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

}  // namespace cte::teste
