// The component's notes written and read through the provider base: the component's
// configuration reaches the provider's writer, the reader's kind and text come back to the
// note, a note without a taker is named, and the INI form goes round through the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_provider_manager.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse {
namespace {

using teste::Folhas;

// The ABRASF provider of the tests, asking for the password in the provider group as some
// municipalities do.
class TProvedorComSenha : public teste::TProvedorAbrasf {
public:
  using TProvedorAbrasf::TProvedorAbrasf;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& n) override {
    std::unique_ptr<TNFSeWClass> w = TProvedorAbrasf::CriarGravadorXml(n);
    if (auto* v2 = dynamic_cast<TNFSeW_ABRASFv2*>(w.get())) v2->NrOcorrSenha = 1;
    return w;
  }
};

// A component for Belo Horizonte (ABRASF 2.02 in the fixture services INI) whose every
// provider class is the provider above.
struct TComponente {
  TComponente() {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().SetIniServicos(qvtest::FixturePath("nfse/servicos.ini"));
    c.Arquivos().SetPathSalvar(pasta.Path() + "/salvar");
    for (int p = 0; p < kQuantidadeProvedores; ++p)
      for (int v = ve100; v <= ve302; ++v)
        for (bool api : {false, true}) {
          const std::string classe = TRUViNFSeXProviderManager::NomeClasse(
              static_cast<TnfseProvedor>(p), static_cast<TVersaoNFSe>(v), api);
          if (classe.empty()) continue;
          nfse.Provedores().Registrar(classe, [](TRUViNFSeX& comp) {
            auto provedor = std::make_unique<TProvedorComSenha>(&comp, ve202);
            provedor->DefinirConfiguracao();
            return std::unique_ptr<IRUViNFSeXProvider>(std::move(provedor));
          });
        }
    c.Geral().SetCodigoMunicipio(3106200);
    c.Geral().Emitente().WSSenha = "segredo-1";
  }
  TNotasFiscais& notas() { return nfse.NotasFiscais(); }

  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
};

TEST(ProvedorDocumentos, GerarXmlComAConfiguracaoDoComponente) {
  TComponente t;
  ASSERT_EQ(t.nfse.Configuracoes().Geral().Versao(), ve202);
  TNotaFiscal& nota = t.notas().New();
  nota.NFSe() = teste::NotaRps();
  const std::string xml = nota.GerarXML();
  EXPECT_EQ(teste::XPath(xml, "string(//*[local-name()=\"Prestador\"]/*[local-name()=\"Senha\"])"),
            "segredo-1");
  EXPECT_EQ(teste::XPath(xml, "string(//*[local-name()=\"InfDeclaracaoPrestacaoServico\"]/@Id)"),
            "Dec_15A");
  EXPECT_EQ(xml.find("\n "), std::string::npos);
  EXPECT_EQ(nota.Alertas(), "");

  // Indented when the component asks for it; the leaves stay the same.
  t.nfse.Configuracoes().Geral().SetIdentarXML(true);
  const std::string identado = nota.GerarXML();
  EXPECT_NE(identado.find("\n  <InfDeclaracaoPrestacaoServico"), std::string::npos) << identado;
  EXPECT_EQ(Folhas(identado), Folhas(xml));

  // A field out of its size is an alert of the note; a password never shows in one.
  t.nfse.Configuracoes().Geral().Emitente().WSSenha = std::string(40, 'x');
  nota.NFSe().Tomador.RazaoSocial = std::string(130, 'R');
  nota.GerarXML();
  EXPECT_NE(nota.Alertas().find("Razão social"), std::string::npos) << nota.Alertas();
  EXPECT_EQ(nota.Alertas().find("xxxx"), std::string::npos) << nota.Alertas();
}

TEST(ProvedorDocumentos, LerXmlGuardaOTextoPeloTipo) {
  TComponente t;
  TNotaFiscal& nfse = t.notas().New();
  ASSERT_TRUE(nfse.LerXML(
      qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf2/compnfse_204_retida.xml"))));
  EXPECT_EQ(nfse.NFSe().Numero, "321");
  EXPECT_NE(nfse.XmlNfse().find("<CompNfse"), std::string::npos);
  EXPECT_TRUE(nfse.XmlRps.empty());
  EXPECT_EQ(nfse.NFSe().Tomador.RazaoSocial, "Cliente Exemplo Ltda");

  TNotaFiscal& rps = t.notas().New();
  const std::string semTomador =
      "<Rps><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>9</Numero>"
      "</IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico></Rps>";
  ASSERT_TRUE(rps.LerXML(semTomador));
  EXPECT_EQ(rps.NFSe().IdentificacaoRps.Numero, "9");
  EXPECT_EQ(rps.NFSe().Tomador.RazaoSocial, "Tomador Não Identificado");
  EXPECT_EQ(rps.XmlRps, semTomador);
}

TEST(ProvedorDocumentos, IniPelaLista) {
  TComponente t;
  t.notas().New().NFSe() = teste::NotaRps();
  const std::string ini = t.notas().GerarIni();
  EXPECT_NE(ini.find("[IdentificacaoRps]\r\n"), std::string::npos);
  EXPECT_EQ(ini.find("segredo-1"), std::string::npos);  // credentials are not the note's

  // Read back by the layout's reader: what its sections carry comes back.
  ASSERT_TRUE(t.notas().LoadFromIni(ini));
  ASSERT_EQ(t.notas().Count(), 2);
  const TNFSe& lida = t.notas()[1].NFSe();
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.RegimeEspecialTributacao, retMicroempresaMunicipal);
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente Exemplo Ltda");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(lida.Servico.ItemServico.Items(0).Descricao, "Manutenção de compressor");
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0).ValorTotal, 1000);

  // The ERP's form, with the service and its values, gives the RPS of the layout.
  ASSERT_TRUE(t.notas().LoadFromIni(
      "[IdentificacaoRps]\r\nNumero=31\r\nSerie=B\r\nTipo=1\r\nDataEmissao=14/03/2024\r\n"
      "Competencia=01/03/2024\r\n[Prestador]\r\nCNPJ=11222333000181\r\n"
      "[Servico]\r\nItemListaServico=1401\r\nDiscriminacao=Reparo\r\nCodigoMunicipio=3106200\r\n"
      "[Valores]\r\nValorServicos=1.500,00\r\nAliquota=5\r\nValorIss=75\r\nISSRetido=2\r\n"));
  const std::string xml = t.notas()[2].GerarXML();
  EXPECT_EQ(teste::XPath(xml, "string(//*[local-name()=\"ValorServicos\"])"), "1500.00");
  EXPECT_EQ(teste::XPath(xml, "string(//*[local-name()=\"ItemListaServico\"])"), "14.01");
  EXPECT_EQ(teste::XPath(xml, "string(//*[local-name()=\"Senha\"])"), "segredo-1");
}

}  // namespace
}  // namespace nfse
