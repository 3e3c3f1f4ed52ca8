// The built-in NF-e services INI through the core's lookup: the addresses are the published
// ones, and every state reaches every service of both models in both environments.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/recursos_nfe.h"


namespace nfe {
namespace {

constexpr const char* kWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";

class TComponenteServicosIni : public dfe::TRUViDFe {
public:
  TComponenteServicosIni()
      : dfe::TRUViDFe([](dfe::TRUViDFe& d) { return std::make_unique<TConfiguracoesNFe>(&d); }) {
    RegistrarRecursosNFe();
    Configuracoes().Arquivos().SetIniServicos("");  // no file beside the test program
  }
};

struct TServico {
  std::string url, servico, soapAction;
  double versao = 0;
};

TServico Buscar(TComponenteServicosIni& c, const std::string& modelo, const std::string& uf,
                dfe::TRUViTipoAmbiente amb, const std::string& nome) {
  TServico s;
  s.versao = 4;
  c.LerServicoDeParams(modelo, uf, amb, nome, s.versao, s.url, s.servico, s.soapAction);
  return s;
}

TEST(NFeServicosIni, EnderecosPublicadosENomesDosServicos) {
  struct Caso {
    const char* modelo;
    const char* uf;
    dfe::TRUViTipoAmbiente amb;
    const char* nome;
    const char* url;
    const char* wsdl;  // after kWsdl; the action is wsdl + "/" + operation
    const char* operacao;
    double versao;
  };
  const Caso kCasos[] = {
      {"NFe", "SP", dfe::taProducao, "NfeStatusServico",
       "https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx", "NFeStatusServico4",
       "nfeStatusServicoNF", 4.0},
      // PB keeps no service of its own: SVRS answers.
      {"NFe", "PB", dfe::taHomologacao, "NfeAutorizacao",
       "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx",
       "NFeAutorizacao4", "nfeAutorizacaoLote", 4.0},
      {"NFe", "MA", dfe::taProducao, "NfeConsultaProtocolo",
       "https://www.sefazvirtual.fazenda.gov.br/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx",
       "NFeConsultaProtocolo4", "nfeConsultaNF", 4.0},
      {"NFCe", "PR", dfe::taProducao, "NfeAutorizacao",
       "https://nfce.sefa.pr.gov.br/nfce/NFeAutorizacao4", "NFeAutorizacao4", "nfeAutorizacaoLote",
       4.0},
      {"NFCe", "BA", dfe::taHomologacao, "NfeRetAutorizacao",
       "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NFeRetAutorizacao4.asmx",
       "NFeRetAutorizacao4", "nfeRetAutorizacaoLote", 4.0},
      {"NFe", "SVC-AN", dfe::taHomologacao, "NfeStatusServico",
       "https://hom.svc.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx",
       "NFeStatusServico4", "nfeStatusServicoNF", 4.0},
      // Distribution is layout 1.00 at the national environment: asked at 4, found at 1.
      {"NFe", "AN", dfe::taProducao, "NFeDistribuicaoDFe",
       "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx",
       "NFeDistribuicaoDFe", "nfeDistDFeInteresse", 1.0},
  };
  TComponenteServicosIni c;
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(std::string(k.modelo) + "_" + k.uf + " " + k.nome);
    const TServico s = Buscar(c, k.modelo, k.uf, k.amb, k.nome);
    EXPECT_EQ(s.url, k.url);
    EXPECT_EQ(s.servico, std::string(kWsdl) + k.wsdl);
    EXPECT_EQ(s.soapAction, std::string(kWsdl) + k.wsdl + "/" + k.operacao);
    EXPECT_DOUBLE_EQ(s.versao, k.versao);
  }
}

TEST(NFeServicosIni, TodoEstadoAlcancaOsServicosEAsPaginasDeConsulta) {
  const char* kUFs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                        "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                        "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  const char* kServicos[] = {"NfeStatusServico",     "NfeAutorizacao",  "NfeRetAutorizacao",
                             "NfeConsultaProtocolo", "NfeInutilizacao", "RecepcaoEvento"};
  TComponenteServicosIni c;
  for (const char* modelo : {"NFe", "NFCe"})
    for (dfe::TRUViTipoAmbiente amb : {dfe::taProducao, dfe::taHomologacao})
      for (const char* uf : kUFs) {
        for (const char* nome : kServicos) {
          SCOPED_TRACE(std::string(modelo) + "_" + uf + (amb == dfe::taProducao ? "_P " : "_H ") +
                       nome);
          TServico s;
          ASSERT_NO_THROW(s = Buscar(c, modelo, uf, amb, nome));
          EXPECT_EQ(s.url.rfind("https://", 0), 0u) << s.url;
          EXPECT_EQ(s.servico.rfind(kWsdl, 0), 0u) << s.servico;
          EXPECT_EQ(s.soapAction.rfind(s.servico + "/", 0), 0u) << s.soapAction;
          // Homologation addresses never point at a production host, nor the reverse.
          const bool hom =
              s.url.find("hom") != std::string::npos || s.url.find("hnf") != std::string::npos;
          EXPECT_EQ(hom, amb == dfe::taHomologacao) << s.url;
        }
        SCOPED_TRACE(std::string(modelo) + "_" + uf);
        if (std::string(modelo) == "NFe") {
          EXPECT_FALSE(c.LerURLDeParams(modelo, uf, amb, "URL-ConsultaNFe", 0).empty());
        } else {
          EXPECT_EQ(c.LerURLDeParams(modelo, uf, amb, "URL-QRCode", 2).rfind("http", 0), 0u);
          EXPECT_EQ(c.LerURLDeParams(modelo, uf, amb, "URL-ConsultaNFCe", 2).rfind("http", 0), 0u);
        }
      }
}

}  // namespace
}  // namespace nfe
