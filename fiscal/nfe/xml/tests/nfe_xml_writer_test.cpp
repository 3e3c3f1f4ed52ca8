#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"

namespace nfe {
namespace {

using exemplos::Caminho;
using exemplos::Filhos;
using exemplos::Texto;

// Expected access keys: the layout's fields in order, the check digit computed apart by
// the modulo-11 rule (weights 2 to 9 from the right).
struct TCasoChave {
  const char* nome;
  std::function<void(TNFe&)> ajuste;
  const char* id;
  int cDV;
};

TEST(NFeXmlWriterChave, MontadaDosCamposDaIdentificacao) {
  const TCasoChave casos[] = {
      {"emitente CNPJ", [](TNFe&) {}, "NFe35240511222333000181550010000012341123456789", 9},
      {"avulsa substitui o emitente",
       [](TNFe& n) {
         n.Avulsa->CNPJ = "99999999000191";
         n.Avulsa->xOrgao = "SECRETARIA DA FAZENDA";
       },
       "NFe35240599999999000191550010000012341123456789", 9},
      {"NFC-e em contingencia off-line",
       [](TNFe& n) {
         n.Ide.modelo = 65;
         n.Ide.tpEmis = dfe::teOffLine;
       },
       "NFe35240511222333000181650010000012349123456787", 7},
      {"emitente CPF preenchido com zeros", [](TNFe& n) { n.Emit.CNPJCPF = "123.456.789-09"; },
       "NFe35240500012345678909550010000012341123456782", 2},
  };
  for (const TCasoChave& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    c.ajuste(n);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(n.infNFe.ID, c.id);
    EXPECT_EQ(n.Ide.cDV, c.cDV);
    EXPECT_EQ(n.Ide.cNF, 12345678);
    const dfe::TRUViXmlNode* inf = Caminho(w, {"infNFe"});
    ASSERT_NE(inf, nullptr);
    EXPECT_EQ(dfe::ObterConteudoAtributo(inf->Attributes().Items("Id")), c.id);
    EXPECT_EQ(dfe::ObterConteudoAtributo(inf->Attributes().Items("versao")), "4.00");
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "cDV"}), std::to_string(c.cDV));
  }
}

TEST(NFeXmlWriterChave, CodigoNumericoZeroSorteiaUmCodigoDeOitoDigitos) {
  TNFe n = exemplos::NotaUmItem();
  for (int rodada = 0; rodada < 3; ++rodada) {
    SCOPED_TRACE(rodada);
    n.Ide.cNF = 0;
    TNFeXmlWriter w(n);
    w.GerarXml();
    ASSERT_EQ(n.infNFe.ID.size(), 47u);
    ASSERT_EQ(n.infNFe.ID.substr(0, 3), "NFe");
    const std::string chave = n.infNFe.ID.substr(3);
    EXPECT_TRUE(dfe::TextoNumerico(chave));
    EXPECT_TRUE(dfe::ChaveAcessoValida(chave)) << chave;
    EXPECT_EQ(chave.back() - '0', n.Ide.cDV);
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "%08d", n.Ide.cNF);
    EXPECT_EQ(chave.substr(35, 8), codigo);
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "cNF"}), codigo);
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "cDV"}), std::to_string(n.Ide.cDV));
  }
}

TEST(NFeXmlWriterFrame, RaizNFeOuNfeProcComProtocolo) {
  TNFe n = exemplos::NotaUmItem();
  {
    TNFeXmlWriter w(n);
    w.GerarXml();
    const dfe::TRUViXmlNode* raiz = w.Document().Root();
    EXPECT_EQ(raiz->Name(), "NFe");
    EXPECT_EQ(w.Document().Xml().rfind("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">", 0),
              0u);
  }
  n.procNFe.nProt = "135240000000001";
  n.procNFe.cStat = 100;
  TNFeXmlWriter w(n);
  w.GerarXml();
  const dfe::TRUViXmlNode* raiz = w.Document().Root();
  EXPECT_EQ(raiz->Name(), "nfeProc");
  EXPECT_EQ(dfe::ObterConteudoAtributo(raiz->Attributes().Items("versao")), "4.00");
  EXPECT_EQ(Filhos(raiz), (std::vector<std::string>{"NFe", "protNFe"}));
  EXPECT_EQ(
      w.Document().Xml().rfind("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                               "versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
                               0),
      0u);
}

TEST(NFeXmlWriterFrame, SuplementoDaNFCe) {
  const std::string v1 =
      "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=3524&nVersao=100&tpAmb=2"
      "&cHashQRCode=0123456789";
  struct {
    const char* nome;
    double versao;
    std::string qrCode;
    const char* esperado;  // OuterXml of infNFeSupl; null when it is absent
  } casos[] = {
      {"com ?p= vai como texto", 4.00,
       "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=352405|2|2|1|ABCDEF0123456789",
       "<infNFeSupl><qrCode>https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=352405|2|2|1|"
       "ABCDEF0123456789</qrCode><urlChave>https://www.homologacao.nfce.fazenda.sp.gov.br/"
       "consulta</urlChave></infNFeSupl>"},
      {"sem ?p= vai em CDATA", 4.00, v1,
       "<infNFeSupl><qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe="
       "3524&nVersao=100&tpAmb=2&cHashQRCode=0123456789]]></qrCode><urlChave>https://"
       "www.homologacao.nfce.fazenda.sp.gov.br/consulta</urlChave></infNFeSupl>"},
      {"versao 3.10 sem urlChave", 3.10, v1,
       "<infNFeSupl><qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe="
       "3524&nVersao=100&tpAmb=2&cHashQRCode=0123456789]]></qrCode></infNFeSupl>"},
      {"sem QR-Code", 4.00, "", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaNFCe();
    n.infNFe.Versao = c.versao;
    n.infNFeSupl->qrCode = c.qrCode;
    TNFeXmlWriter w(n);
    w.GerarXml();
    const dfe::TRUViXmlNode* supl = Caminho(w, {"infNFeSupl"});
    if (!c.esperado) {
      EXPECT_EQ(supl, nullptr);
      continue;
    }
    ASSERT_NE(supl, nullptr);
    EXPECT_EQ(supl->OuterXml(), c.esperado);
  }
}

TEST(NFeXmlWriterFrame, BlocoDeAssinaturaPelaOpcao) {
  enum TEstado { semAssinatura, parcial, assinada };
  struct {
    dfe::TRUViTagAssinatura opcao;
    TEstado estado;
    bool escrita;
  } casos[] = {
      {dfe::taSomenteSeAssinada, semAssinatura, false},
      {dfe::taSomenteSeAssinada, parcial, false},
      {dfe::taSomenteSeAssinada, assinada, true},
      {dfe::taSempre, semAssinatura, true},
      {dfe::taNunca, assinada, false},
      {dfe::taSomenteParaNaoAssinada, semAssinatura, true},
      {dfe::taSomenteParaNaoAssinada, parcial, false},
      {dfe::taSomenteParaNaoAssinada, assinada, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "opcao " << c.opcao << " estado " << c.estado);
    TNFe n = exemplos::NotaNFCe();
    if (c.estado == assinada) exemplos::AssinaturaFicticia(n);
    if (c.estado == parcial) n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    TNFeXmlWriter w(n);
    w.Opcoes().GerarTagAssinatura = c.opcao;
    w.GerarXml();
    const std::vector<std::string> filhos = Filhos(w.Document().Root());
    if (!c.escrita) {
      EXPECT_EQ(filhos, (std::vector<std::string>{"infNFe", "infNFeSupl"}));
      EXPECT_EQ(n.signature.URI, "");
      continue;
    }
    EXPECT_EQ(filhos, (std::vector<std::string>{"infNFe", "infNFeSupl", "Signature"}));
    const std::string uri = "#NFe35240511222333000181650010000012341123456781";
    EXPECT_EQ(n.signature.URI, uri);
    const dfe::TRUViXmlNode* ref = Caminho(w, {"Signature", "SignedInfo", "Reference"});
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(dfe::ObterConteudoAtributo(ref->Attributes().Items("URI")), uri);
  }
}

TEST(NFeXmlWriterFrame, DestinatarioDaNFCeSoQuandoIdentificado) {
  struct {
    const char* nome;
    int modelo;
    std::function<void(TDest&)> dest;
    bool escrito;
  } casos[] = {
      {"NFC-e sem destinatario", 65, [](TDest&) {}, false},
      {"NFC-e com CPF", 65, [](TDest& d) { d.CNPJCPF = exemplos::kCPFDestinatario; }, true},
      {"NFC-e com estrangeiro", 65, [](TDest& d) { d.idEstrangeiro = "AB123"; }, true},
      {"NFC-e com UF EX", 65, [](TDest& d) { d.EnderDest.UF = "EX"; }, true},
      {"NF-e sem documento", 55, [](TDest&) {}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaNFCe();
    n.Ide.modelo = c.modelo;
    c.dest(n.Dest);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Caminho(w, {"infNFe", "dest"}) != nullptr, c.escrito);
  }
}

TEST(NFeXmlWriterFrame, PagamentosPorVersao) {
  struct {
    const char* nome;
    double versao;
    int modelo;
    std::vector<std::string> depoisDoTransp;  // the elements that follow transp
  } casos[] = {
      {"3.10 NFC-e: um pag por pagamento", 3.10, 65, {"pag", "pag", "pag"}},
      {"3.10 NF-e: sem pag", 3.10, 55, {}},
      {"4.00: um pag", 4.00, 65, {"pag"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaNFCe();
    n.infNFe.Versao = c.versao;
    n.Ide.modelo = c.modelo;
    n.pag.New().tPag = fpValeAlimentacao;
    n.infNFeSupl->qrCode.clear();
    TNFeXmlWriter w(n);
    w.GerarXml();
    std::vector<std::string> filhos = Filhos(Caminho(w, {"infNFe"}));
    auto transp = std::find(filhos.begin(), filhos.end(), "transp");
    ASSERT_NE(transp, filhos.end());
    EXPECT_EQ(std::vector<std::string>(transp + 1, filhos.end()), c.depoisDoTransp);
  }
}

TEST(NFeXmlWriterFrame, DuasGeracoesDaMesmaNotaDaoOsMesmosBytesEAlertas) {
  TNFe n = exemplos::NotaRegimeNormal();
  n.Ide.natOp.clear();               // one alert of the identification,
  n.Emit.EnderEmit.UF = "XX";        // one of the issuer,
  n.Det.Items(0).Prod.cEAN = "123";  // and one of an item
  exemplos::AssinaturaFicticia(n);
  n.procNFe.nProt = "135240000000001";
  TNFeXmlWriter w(n);
  w.GerarXml();
  const std::string primeira = w.Document().Xml();
  const std::vector<std::string> alertas = exemplos::Alertas(w);
  EXPECT_GE(alertas.size(), 3u);
  w.GerarXml();
  EXPECT_EQ(w.Document().Xml(), primeira);
  EXPECT_EQ(exemplos::Alertas(w), alertas);

  TNFeXmlWriter outro(n);
  outro.GerarXml();
  EXPECT_EQ(outro.Document().Xml(), primeira);
}

TEST(NFeXmlWriterFrame, NomeDoArquivoSoDeUmaChaveValida) {
  TNFe n = exemplos::NotaUmItem();
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(w.ObterNomeArquivo(), "35240511222333000181550010000012341123456789-nfe.xml");

  struct {
    const char* nome;
    const char* id;
  } invalidos[] = {
      {"caminho no lugar da chave", "NFe../../../etc/passwd"},
      {"chave seguida de um caminho", "NFe35240511222333000181550010000012341123456789/../x"},
      {"digito verificador errado", "NFe35240511222333000181550010000012341123456780"},
      {"vazio", ""},
  };
  for (const auto& c : invalidos) {
    SCOPED_TRACE(c.nome);
    n.infNFe.ID = c.id;
    EXPECT_EQ(w.ObterNomeArquivo(), "");
  }
}

}  // namespace
}  // namespace nfe
