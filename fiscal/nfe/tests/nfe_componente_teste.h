// What the NF-e component's tests share: a component configured with the test PKI's
// certificate and a schemas folder of its own (the component reads every XSD from one
// folder, the official ones come in packages), notes of the shared examples issued by the
// certificate's company, and the independent judges (xmllint, xmlsec1). Header-only: each
// test program compiles only its own _test.cpp.
#pragma once

#include <string>
#include <vector>

#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace nfe::teste {

// The company of the test PKI's client certificate.
inline constexpr const char* kCNPJCertificado = "12345678000195";

// The official packages the component's requests and events use, copied into one folder;
// a file present in several packages is taken from the last: the generic event's basic types,
// which the generic lot schema needs as they are and which hold the cancellation's too.
inline std::string MontarPastaSchemas(const std::string& destino) {
  rtl::ForceDirectories(destino);
  for (const char* pacote : {"4.00-PL_010d", "conscad-2.00", "distdfe-1.01",
                             "evento-cancelamento-1.00", "evento-cce-1.00",
                             "evento-generico-1.00"}) {
    const std::string origem = qvtest::SchemasDir() + "/nfe/" + pacote;
    for (const std::string& arquivo : rtl::FindFiles(origem, "*.xsd"))
      qvtest::WriteFile(destino + "/" + rtl::ExtractFileName(arquivo), qvtest::ReadFile(arquivo));
  }
  return destino;
}

// Files, schemas and certificate of a component under test, everything saved below `pasta`.
inline void Configurar(TRUViNFe& nfe, const std::string& pasta, bool comSchemas = true) {
  TConfiguracoesNFe& c = nfe.Configuracoes();
  c.Arquivos().SetPathSalvar(pasta + "/salvar");
  c.Arquivos().SetPathNFe(pasta + "/nfe");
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
  nfe.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
}

// A note of one item (the shared example) of number nNF, issued by the certificate's
// company.
inline NotaFiscal& NovaNota(TRUViNFe& nfe, int nNF) {
  NotaFiscal& nota = nfe.NotasFiscais().Add();
  nota.NFe() = exemplos::NotaUmItem();
  nota.NFe().Emit.CNPJCPF = kCNPJCertificado;
  nota.NFe().Ide.nNF = nNF;
  return nota;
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

// xmlsec1's verdict on the signatures of an XML file, trusting the test PKI's CA; the
// element ids are `Id` attributes of the named elements.
inline exemplos::TResultadoSchema VerificarAssinatura(const std::string& arquivo,
                                                      const std::string& elemento) {
  return exemplos::Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                            "' --id-attr:Id " + elemento + " '" + arquivo + "'");
}

}  // namespace nfe::teste
