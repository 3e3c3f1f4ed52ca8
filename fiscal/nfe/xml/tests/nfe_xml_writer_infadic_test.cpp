#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/datetime.h"

// Expected texts follow the layout's closing groups and the authorisation protocol; the
// hashCSRT is the published example of the technical-responsible hash (SHA-1 of the CSRT
// followed by the key, in Base64).

namespace nfe {
namespace {
using exemplos::XmlDe;
using testing::Contains;

constexpr const char* kCSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

// The note whose key is the published example's, 41180678393592000146558900000006041028190697.
TNFe NotaDoExemploCSRT() {
  TNFe n = exemplos::NotaRegimeNormal();
  n.Ide.cUF = 41;
  n.Ide.dEmi = rtl::EncodeDateTime(2018, 6, 20, 9, 0, 0, 0);
  n.Ide.dSaiEnt = n.Ide.dEmi;
  n.Emit.CNPJCPF = "78393592000146";
  n.Ide.serie = 890;
  n.Ide.nNF = 604;
  n.Ide.cNF = 2819069;
  return n;
}

TEST(NFeXmlWriterRespTec, HashDoCSRTComAChaveDaNota) {
  TNFe n = NotaDoExemploCSRT();
  TNFeXmlWriter w(n);
  w.SetIdCSRT(1);
  w.SetCSRT(kCSRT);
  w.GerarXml();
  ASSERT_EQ(n.infNFe.ID, "NFe41180678393592000146558900000006041028190697");
  EXPECT_EQ(XmlDe(w, {"infNFe", "infRespTec"}),
            "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE</xContato>"
            "<email>suporte@example.com</email><fone>1133334444</fone><idCSRT>01</idCSRT>"
            "<hashCSRT>aWv6LeEM4X6u4+qBI2OYZ8grigw=</hashCSRT></infRespTec>");
  EXPECT_EQ(w.Document().Xml().find(kCSRT), std::string::npos);
}

TEST(NFeXmlWriterRespTec, SemCodigoOuSemCNPJ) {
  struct {
    const char* nome;
    int idCSRT;
    const char* csrt;
    const char* cnpj;
    std::vector<std::string> filhos;
  } casos[] = {
      {"sem CSRT", 1, "", exemplos::kCNPJEmitente, {"CNPJ", "xContato", "email", "fone"}},
      {"identificador zero", 0, kCSRT, exemplos::kCNPJEmitente,
       {"CNPJ", "xContato", "email", "fone"}},
      {"sem CNPJ: ausente", 1, kCSRT, "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = NotaDoExemploCSRT();
    n.infRespTec.CNPJ = c.cnpj;
    TNFeXmlWriter w(n);
    w.SetIdCSRT(c.idCSRT);
    w.SetCSRT(c.csrt);
    w.GerarXml();
    EXPECT_EQ(exemplos::Filhos(exemplos::Caminho(w, {"infNFe", "infRespTec"})), c.filhos);
  }
}

TEST(NFeXmlWriterFechamento, IntermediadorERespTecSoDesdeA400) {
  for (double versao : {4.00, 3.10}) {
    SCOPED_TRACE(versao);
    TNFe n = exemplos::NotaRegimeNormal();
    n.infNFe.Versao = versao;
    n.infIntermed->CNPJ = exemplos::kCNPJDestinatario;
    n.infIntermed->idCadIntTran = "LOJA-TESTE";
    TNFeXmlWriter w(n);
    w.SetIdCSRT(1);
    w.SetCSRT(kCSRT);
    w.GerarXml();
    if (versao >= 4.00) {
      EXPECT_EQ(XmlDe(w, {"infNFe", "infIntermed"}),
                "<infIntermed><CNPJ>11444777000161</CNPJ><idCadIntTran>LOJA-TESTE</idCadIntTran>"
                "</infIntermed>");
      EXPECT_NE(exemplos::Caminho(w, {"infNFe", "infRespTec"}), nullptr);
    } else {
      EXPECT_EQ(exemplos::Caminho(w, {"infNFe", "infIntermed"}), nullptr);
      EXPECT_EQ(exemplos::Caminho(w, {"infNFe", "infRespTec"}), nullptr);
    }
  }
}

TEST(NFeXmlWriterFechamento, InformacoesAdicionais) {
  struct {
    const char* nome;
    std::function<void(TInfAdic&)> ajuste;
    const char* esperado;
  } casos[] = {
      {"so brancos: ausente", [](TInfAdic& a) { a.infAdFisco = "   "; }, ""},
      {"so uma observacao do fisco",
       [](TInfAdic& a) { a.obsFisco.Add({"LEI", "ART 1"}); },
       "<infAdic><obsFisco xCampo=\"LEI\"><xTexto>ART 1</xTexto></obsFisco></infAdic>"},
      {"todos os filhos",
       [](TInfAdic& a) {
         a.infAdFisco = "DISPENSADO";
         a.infCpl = "PEDIDO 123";
         a.obsCont.Add({"VENDEDOR", "MARIA"});
         a.obsFisco.Add({"LEI", "ART 1"});
         a.procRef.Add({"PROC-1", ipJusticaFederal, taNenhum});
         a.procRef.Add({"PROC-2", ipSEFAZ, taTermoAcordo});
       },
       "<infAdic><infAdFisco>DISPENSADO</infAdFisco><infCpl>PEDIDO 123</infCpl>"
       "<obsCont xCampo=\"VENDEDOR\"><xTexto>MARIA</xTexto></obsCont>"
       "<obsFisco xCampo=\"LEI\"><xTexto>ART 1</xTexto></obsFisco>"
       "<procRef><nProc>PROC-1</nProc><indProc>1</indProc></procRef>"
       "<procRef><nProc>PROC-2</nProc><indProc>0</indProc><tpAto>08</tpAto></procRef></infAdic>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    c.ajuste(n.InfAdic);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "infAdic"}), c.esperado);
  }
}

TEST(NFeXmlWriterFechamento, ListasAlemDoMaximoEscrevemTudoComUmAlerta) {
  TNFe n = exemplos::NotaUmItem();
  for (int i = 0; i < 11; ++i) n.InfAdic.obsCont.Add({i == 0 ? "" : "CAMPO", "TEXTO"});
  for (int i = 0; i < 101; ++i) n.InfAdic.procRef.Add({"P" + std::to_string(i), ipSEFAZ, taNenhum});
  Tcana& cana = *n.cana;
  for (int i = 0; i < 32; ++i) cana.fordia.Add({i % 31 + 1, 1});
  for (int i = 0; i < 11; ++i) cana.deduc.Add({"TAXA", 1});
  TNFeXmlWriter w(n);
  w.GerarXml();

  const dfe::TRUViXmlNode* infAdic = exemplos::Caminho(w, {"infNFe", "infAdic"});
  ASSERT_NE(infAdic, nullptr);
  EXPECT_EQ(infAdic->Childrens().FindAll("obsCont").size(), 11u);
  EXPECT_EQ(infAdic->Childrens().FindAll("procRef").size(), 101u);
  EXPECT_EQ(infAdic->Childrens().Find("obsCont")->OuterXml(),
            "<obsCont xCampo=\"\"><xTexto>TEXTO</xTexto></obsCont>");
  const dfe::TRUViXmlNode* canaNo = exemplos::Caminho(w, {"infNFe", "cana"});
  ASSERT_NE(canaNo, nullptr);
  EXPECT_EQ(canaNo->Childrens().FindAll("forDia").size(), 32u);
  EXPECT_EQ(canaNo->Childrens().FindAll("deduc").size(), 11u);

  const std::vector<std::string> alertas = exemplos::Alertas(w);
  const std::string excesso = "Número de ocorrências maior que o máximo permitido - Máximo ";
  for (const std::string& alerta : {
           "TAG:<infAdic> ID:Z04/obsCont(Observações de interesse do Contribuite) - " + excesso +
               "10.",
           "TAG:<infAdic> ID:Z10/procRef(Observações de interesse do Fisco) - " + excesso + "100.",
           "TAG:<cana> ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - " + excesso +
               "31.",
           "TAG:<cana> ID:ZC10/deduc(Grupo de Deduções – Taxas e Contribuições) - " + excesso +
               "10.",
           std::string("TAG:<infAdic><obsCont> ID:Z05/xCampo(Identificação do Campo) - Nenhum valor "
                       "informado."),
       })
    EXPECT_EQ(std::count(alertas.begin(), alertas.end(), alerta), 1) << alerta;
}

TEST(NFeXmlWriterFechamento, ExportacaoPorVersao) {
  struct {
    const char* nome;
    double versao;
    TExporta e;
    const char* esperado;
    const char* tagUF;
  } casos[] = {
      {"4.00 completa", 4.00, {"", "", "SP", "PORTO DE SANTOS", "RECINTO 1"},
       "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>PORTO DE SANTOS</xLocExporta>"
       "<xLocDespacho>RECINTO 1</xLocDespacho></exporta>",
       nullptr},
      {"4.00 so o local", 4.00, {"SP", "SANTOS", "", "PORTO DE SANTOS", ""},
       "<exporta><xLocExporta>PORTO DE SANTOS</xLocExporta></exporta>",
       "UFSaidaPais"},
      {"3.00 com os campos antigos", 3.00, {"XX", "SANTOS", "SP", "PORTO DE SANTOS", "R"},
       "<exporta><UFEmbarq>XX</UFEmbarq><xLocEmbarq>SANTOS</xLocEmbarq></exporta>", "UFEmbarq"},
      {"4.00 sem campos novos: ausente", 4.00, {"SP", "SANTOS", "", "", ""}, "", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem(c.versao);
    *n.exporta = c.e;
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "exporta"}), c.esperado);
    const std::string invalida = std::string("TAG:<exporta> ID:ZA02/") +
                                 (c.tagUF ? c.tagUF : "") +
                                 "(Sigla da UF onde ocorrerá o embarque dos produtos) - Conteúdo "
                                 "inválido.";
    const std::vector<std::string> alertas = exemplos::Alertas(w);
    EXPECT_EQ(std::count(alertas.begin(), alertas.end(), invalida), c.tagUF ? 1 : 0);
  }
}

TEST(NFeXmlWriterFechamento, CompraECana) {
  TNFe n = exemplos::NotaUmItem();
  n.compra->xPed = "PED-77";
  n.cana->safra = "2023/2024";
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "compra"}), "<compra><xPed>PED-77</xPed></compra>");
  EXPECT_EQ(XmlDe(w, {"infNFe", "cana"}),
            "<cana><safra>2023/2024</safra><qTotMes>0.0000000000</qTotMes>"
            "<qTotAnt>0.0000000000</qTotAnt><qTotGer>0.0000000000</qTotGer><vFor>0.00</vFor>"
            "<vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>");

  Tcana& c = *n.cana;
  c.ref = "05/2024";
  c.fordia.Add({1, 12.5});
  c.fordia.Add({15, 7.25});
  c.qTotMes = 19.75;
  c.qTotAnt = 100;
  c.qTotGer = 119.75;
  c.deduc.Add({"TAXA", 3.5});
  c.vFor = 1000;
  c.vTotDed = 3.5;
  c.vLiqFor = 996.5;
  TNFeXmlWriter completa(n);
  completa.GerarXml();
  EXPECT_EQ(XmlDe(completa, {"infNFe", "cana"}),
            "<cana><safra>2023/2024</safra><ref>05/2024</ref>"
            "<forDia dia=\"1\"><qtde>12.5000000000</qtde></forDia>"
            "<forDia dia=\"15\"><qtde>7.2500000000</qtde></forDia>"
            "<qTotMes>19.7500000000</qTotMes><qTotAnt>100.0000000000</qTotAnt>"
            "<qTotGer>119.7500000000</qTotGer><deduc><xDed>TAXA</xDed><vDed>3.50</vDed></deduc>"
            "<vFor>1000.00</vFor><vTotDed>3.50</vTotDed><vLiqFor>996.50</vLiqFor></cana>");
}

// The protocol of an authorised note as the authority returns it.
void Autorizar(TNFe& n) {
  TProtocoloDFe& p = n.procNFe;
  p.Id = "ID135240000000001";
  p.tpAmb = dfe::taHomologacao;
  p.verAplic = "SP_NFE_PL009_V4";
  p.chDFe = "35240511222333000181550010000012341123456789";
  p.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  p.nProt = "135240000000001";
  p.digVal = "q1mpjXjkTFUJhHf0GCrI1YPIEtI=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso da NF-e";
  p.cMsg = 1;
  p.xMsg = "MENSAGEM";
}

std::string Protocolo(const TNFeXmlWriter& w) {
  const dfe::TRUViXmlNode* raiz = w.Document().Root();
  if (!raiz || raiz->Name() != "nfeProc" || raiz->Childrens().Count() == 0) return {};
  const dfe::TRUViXmlNode& ultimo = *raiz->Childrens().Items(raiz->Childrens().Count() - 1);
  return ultimo.Name() == "protNFe" ? ultimo.OuterXml() : std::string();
}

TEST(NFeXmlWriterProtocolo, UltimoFilhoDoNfeProcComOFusoDoRecebimento) {
  struct {
    const char* nome;
    double versao;
    int cUF;
    dfe::TTimeZoneModoDeteccao modo;
    const char* dhRecbto;
  } casos[] = {
      {"fuso configurado", 4.00, 35, dfe::tzManual, "2024-05-10T10:31:05-03:00"},
      {"fuso do estado: Acre", 4.00, 12, dfe::tzPCN, "2024-05-10T10:31:05-05:00"},
      {"fuso do estado: Sao Paulo", 4.00, 35, dfe::tzPCN, "2024-05-10T10:31:05-03:00"},
      {"antes da 3.10 sem fuso", 3.00, 35, dfe::tzManual, "2024-05-10T10:31:05"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem(c.versao);
    n.Ide.cUF = c.cUF;
    Autorizar(n);
    TNFeXmlWriter w(n);
    dfe::TTimeZoneConf fuso;
    fuso.SetModoDeteccao(c.modo);
    if (c.modo == dfe::tzManual) fuso.SetTimeZoneStr("-03:00");
    w.SetTimeZoneConf(fuso);
    w.GerarXml();
    const std::string versao = c.versao >= 4.00 ? "4.00" : "3.00";
    EXPECT_EQ(Protocolo(w),
              "<protNFe versao=\"" + versao +
                  "\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb>"
                  "<verAplic>SP_NFE_PL009_V4</verAplic>"
                  "<chNFe>35240511222333000181550010000012341123456789</chNFe><dhRecbto>" +
                  c.dhRecbto +
                  "</dhRecbto><nProt>135240000000001</nProt>"
                  "<digVal>q1mpjXjkTFUJhHf0GCrI1YPIEtI=</digVal><cStat>100</cStat>"
                  "<xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg>1</cMsg><xMsg>MENSAGEM</xMsg>"
                  "</infProt></protNFe>");
  }
}

// The required elements of a protocol without data stay, empty; the optional ones go.
TEST(NFeXmlWriterProtocolo, IncompletoDaElementosVaziosSemAlerta) {
  TNFe n = exemplos::NotaUmItem();
  TNFeXmlWriter antes(n);
  antes.GerarXml();
  n.procNFe.nProt = "135240000000001";
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Protocolo(w),
            "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic/><chNFe/><dhRecbto/>"
            "<nProt>135240000000001</nProt><cStat>0</cStat><xMotivo/></infProt>"
            "</protNFe>");
  EXPECT_EQ(exemplos::Alertas(w), exemplos::Alertas(antes));
}

}  // namespace
}  // namespace nfe
