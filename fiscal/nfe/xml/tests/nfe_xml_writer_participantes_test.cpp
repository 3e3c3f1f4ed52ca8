#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"

namespace nfe {
namespace {

using exemplos::Caminho;
using exemplos::Filhos;
using exemplos::Texto;
using TNomesWriterParticipantes = std::vector<std::string>;

// The bytes of one element as the document writes them (empty elements with both tags).
std::string Xml(const TNFeXmlWriter& w, std::initializer_list<std::string_view> caminho) {
  const dfe::TRUViXmlNode* no = Caminho(w, caminho);
  if (!no) return "(ausente)";
  const std::string xml = w.Document().Xml();
  const std::string nome = no->Name();
  const size_t ini = xml.find("<" + nome + ">");
  const size_t fim = xml.find("</" + nome + ">", ini);
  return ini == std::string::npos ? "(ausente)" : xml.substr(ini, fim + nome.size() + 3 - ini);
}

TEST(NFeXmlWriterParticipantes, DestinatarioNoExterior) {
  struct {
    const char* nome;
    double versao;
    TNomesWriterParticipantes dest;
  } casos[] = {
      {"4.00 com idEstrangeiro",
       4.00,
       {"idEstrangeiro", "xNome", "enderDest", "indIEDest", "email"}},
      {"2.00 com CNPJ e IE vazia", 2.00, {"CNPJ", "xNome", "enderDest", "IE", "email"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    n.infNFe.Versao = c.versao;
    n.Ide.tpAmb = dfe::taProducao;
    TDest& d = n.Dest;
    d.CNPJCPF.clear();
    d.idEstrangeiro = "P12345678";
    d.Email = "compras@example.com";
    d.EnderDest.cMun = 0;
    d.EnderDest.xMun.clear();
    d.EnderDest.UF.clear();
    d.EnderDest.cPais = 1600;
    d.EnderDest.xPais = "CHINA";
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Filhos(Caminho(w, {"infNFe", "dest"})), c.dest);
    EXPECT_EQ(Texto(w, {"infNFe", "dest", "enderDest", "cMun"}), "9999999");
    EXPECT_EQ(Texto(w, {"infNFe", "dest", "enderDest", "xMun"}), "EXTERIOR");
    EXPECT_EQ(Texto(w, {"infNFe", "dest", "enderDest", "UF"}), "EX");
    EXPECT_EQ(Texto(w, {"infNFe", "dest", "enderDest", "cPais"}), "1600");
  }
}

TEST(NFeXmlWriterParticipantes, EnderecoDoEmitenteSempreNoBrasil) {
  TNFe n = exemplos::NotaUmItem();
  n.Emit.EnderEmit.cPais = 1600;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Texto(w, {"infNFe", "emit", "enderEmit", "cPais"}), "1058");
  EXPECT_EQ(Texto(w, {"infNFe", "emit", "enderEmit", "UF"}), "SP");
}

TEST(NFeXmlWriterParticipantes, NumeroDoEnderecoAjustadoPelaOpcao) {
  struct {
    bool ajustar;
    const char* nro;
    const char* escrito;
  } casos[] = {
      {true, "7", "007"},   {true, "12", "012"},  {true, "12A", "12A"},
      {true, "123", "123"}, {true, " 7 ", "007"}, {false, "7", "7"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.ajustar << " '" << c.nro << "'");
    TNFe n = exemplos::NotaUmItem();
    n.Emit.EnderEmit.nro = c.nro;
    n.Dest.EnderDest.nro = c.nro;
    n.Retirada->xLgr = "RUA DO DEPOSITO";
    n.Retirada->nro = c.nro;
    n.Entrega->xLgr = "RUA DA LOJA";
    n.Entrega->nro = c.nro;
    TNFeXmlWriter w(n);
    w.Opcoes().AjustarTagNro = c.ajustar;
    w.GerarXml();
    EXPECT_EQ(Texto(w, {"infNFe", "emit", "enderEmit", "nro"}), c.escrito);
    EXPECT_EQ(Texto(w, {"infNFe", "dest", "enderDest", "nro"}), c.escrito);
    EXPECT_EQ(Texto(w, {"infNFe", "retirada", "nro"}), c.escrito);
    EXPECT_EQ(Texto(w, {"infNFe", "entrega", "nro"}), c.escrito);
  }
}

TEST(NFeXmlWriterParticipantes, HomologacaoTrocaONomeDoDestinatarioNoModelo) {
  const std::string homologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  for (const dfe::TRUViTipoAmbiente amb : {dfe::taProducao, dfe::taHomologacao}) {
    SCOPED_TRACE(amb);
    TNFe n = exemplos::NotaUmItem();
    n.Ide.tpAmb = amb;
    TNFeXmlWriter w(n);
    w.GerarXml();
    const std::string esperado = amb == dfe::taHomologacao ? homologacao : "CLIENTE DE TESTES SA";
    EXPECT_EQ(Texto(w, {"infNFe", "dest", "xNome"}), esperado);
    EXPECT_EQ(n.Dest.xNome, esperado);
  }
}

TEST(NFeXmlWriterParticipantes, NFCeComCPFESemEndereco) {
  TNFe n = exemplos::NotaNFCe();
  n.Ide.tpAmb = dfe::taProducao;
  n.Dest.CNPJCPF = "123.456.789-09";
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Xml(w, {"infNFe", "dest"}),
            "<dest><CPF>12345678909</CPF><indIEDest>1</indIEDest></dest>");
}

TEST(NFeXmlWriterParticipantes, InscricaoEstadual) {
  struct {
    const char* nome;
    double versao;
    int modelo;
    dfe::TindIEDest indicador;
    const char* ie;
    const char* escrita;  // "(ausente)" when no IE element
  } casos[] = {
      {"isento nao escreve a IE dada", 4.00, 55, dfe::inIsento, "110042490114", "(ausente)"},
      {"4.00 contribuinte sem IE", 4.00, 55, dfe::inContribuinte, "", "(ausente)"},
      {"2.00 sem IE escreve vazia", 2.00, 55, dfe::inIsento, "", ""},
      {"pontuacao removida", 4.00, 55, dfe::inContribuinte, "110.042.490.114", "110042490114"},
      {"ISENTO como esta", 4.00, 55, dfe::inContribuinte, "ISENTO", "ISENTO"},
      {"NFC-e com IE em branco", 4.00, 65, dfe::inNaoContribuinte, "   ", "(ausente)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    n.infNFe.Versao = c.versao;
    n.Ide.modelo = c.modelo;
    n.Dest.indIEDest = c.indicador;
    n.Dest.IE = c.ie;
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Texto(w, {"infNFe", "dest", "IE"}), c.escrita);
    // Layouts before 3.10 have no indicator: the recipient becomes a taxpayer.
    if (c.versao < 3.10) {
      EXPECT_EQ(n.Dest.indIEDest, dfe::inContribuinte);
    }
  }

  TNFe n = exemplos::NotaUmItem();
  n.Emit.IE = "110.042.490.114";
  {
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Texto(w, {"infNFe", "emit", "IE"}), "110042490114");
  }
  n.Emit.IE = "ISENTO";
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Texto(w, {"infNFe", "emit", "IE"}), "ISENTO");
}

TEST(NFeXmlWriterParticipantes, ValidarInscricoes) {
  const std::string ieEmit = "TAG:<emit> ID:C17/IE(Inscrição Estadual) - Conteúdo inválido.";
  const std::string ieEmitVazia =
      "TAG:<emit> ID:C17/IE(Inscrição Estadual) - Nenhum valor informado.";
  const std::string ieDest = "TAG:<dest> ID:E17/IE(Inscrição Estadual) - Conteúdo inválido.";
  const std::string isuf = "TAG:<dest> ID:E18/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido.";
  // 110042490114 is São Paulo's published example; the last digit changed breaks it.
  // SUFRAMA 100000100: its ninth digit is the modulo-11 digit of the first eight (weights 9
  // to 2).
  struct {
    const char* nome;
    std::function<void(TNFe&)> ajuste;
    std::vector<std::string> alertas;
  } casos[] = {
      {"inscricoes validas",
       [](TNFe& n) {
         n.Dest.indIEDest = dfe::inContribuinte;
         n.Dest.IE = "110042490114";
         n.Dest.ISUF = "100000100";
       },
       {}},
      {"IE do emitente errada", [](TNFe& n) { n.Emit.IE = "110042490115"; }, {ieEmit}},
      {"IE do emitente vazia", [](TNFe& n) { n.Emit.IE.clear(); }, {ieEmitVazia}},
      {"nota avulsa do fisco nao valida o emitente",
       [](TNFe& n) {
         n.Emit.IE = "110042490115";
         n.Ide.procEmi = dfe::peAvulsaFisco;
       },
       {}},
      {"IE do destinatario errada para a UF do endereco",
       [](TNFe& n) {
         n.Dest.indIEDest = dfe::inContribuinte;
         n.Dest.IE = "110042490114";
         n.Dest.EnderDest.UF = "RJ";
         n.Dest.EnderDest.cMun = 3304557;
         n.Dest.EnderDest.xMun = "RIO DE JANEIRO";
       },
       {ieDest}},
      {"SUFRAMA errada", [](TNFe& n) { n.Dest.ISUF = "100000000"; }, {isuf}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    c.ajuste(n);
    TNFeXmlWriter w(n);
    w.Opcoes().ValidarInscricoes = true;
    w.GerarXml();
    EXPECT_EQ(exemplos::Alertas(w), c.alertas);
  }
}

// The municipality codes are IBGE's: Campinas 3509502, Rio de Janeiro 3304557.
TEST(NFeXmlWriterParticipantes, MunicipiosNormatizadosPelaTabelaDoIBGE) {
  TNFe n = exemplos::NotaUmItem();
  n.Entrega->xLgr = "RUA DA LOJA";
  n.Entrega->nro = "10";
  n.Entrega->xBairro = "CENTRO";
  n.Entrega->cMun = 0;
  n.Entrega->xMun = "Campinas";
  n.Entrega->UF = "SP";
  n.Dest.EnderDest.cMun = 3304557;
  n.Dest.EnderDest.xMun.clear();
  n.Dest.EnderDest.UF.clear();
  TNFeXmlWriter w(n);
  w.Opcoes().NormatizarMunicipios = true;
  w.GerarXml();
  EXPECT_EQ(Texto(w, {"infNFe", "entrega", "cMun"}), "3509502");
  EXPECT_EQ(Texto(w, {"infNFe", "dest", "enderDest", "xMun"}), "Rio de Janeiro");
  EXPECT_EQ(Texto(w, {"infNFe", "dest", "enderDest", "UF"}), "RJ");
  // Checked on the code written, not on the 0 of the model.
  EXPECT_EQ(exemplos::Alertas(w), std::vector<std::string>{});
}

TEST(NFeXmlWriterParticipantes, RetiradaEEntregaComAsLetrasDosSeusIds) {
  TNFe n = exemplos::NotaUmItem();
  for (TLocalRetiradaEntrega* l : {static_cast<TLocalRetiradaEntrega*>(&*n.Retirada),
                                   static_cast<TLocalRetiradaEntrega*>(&*n.Entrega)}) {
    l->CNPJCPF = exemplos::kCNPJDestinatario;
    l->xNome = "DEPOSITO";
    l->xLgr = "RUA DO DEPOSITO";
    l->nro = "5";
    l->cMun = 3550308;
    l->xMun = "SAO PAULO";
    l->UF = "SP";
    l->CEP = 1001000;
    l->cPais = 1058;
    l->xPais = "BRASIL";
    l->fone = "(11) 3333-4444";
    l->Email = "deposito@example.com";
    l->IE = "110.042.490.114";
  }
  TNFeXmlWriter w(n);
  w.GerarXml();
  const TNomesWriterParticipantes infNFe = Filhos(Caminho(w, {"infNFe"}));
  EXPECT_EQ(TNomesWriterParticipantes(infNFe.begin(), infNFe.begin() + 5),
            (TNomesWriterParticipantes{"ide", "emit", "dest", "retirada", "entrega"}));
  EXPECT_EQ(Xml(w, {"infNFe", "entrega"}),
            "<entrega><CNPJ>11444777000161</CNPJ><xNome>DEPOSITO</xNome><xLgr>RUA DO DEPOSITO"
            "</xLgr><nro>5</nro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
            "<UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>"
            "1133334444</fone><email>deposito@example.com</email><IE>110042490114</IE></entrega>");
  EXPECT_EQ(exemplos::Alertas(w),
            (std::vector<std::string>{
                "TAG:<retirada> ID:F06/xBairro(Bairro) - Nenhum valor informado.",
                "TAG:<entrega> ID:G06/xBairro(Bairro) - Nenhum valor informado."}));

  n.Retirada->xLgr = "  ";
  TNFeXmlWriter semRetirada(n);
  semRetirada.GerarXml();
  EXPECT_EQ(Caminho(semRetirada, {"infNFe", "retirada"}), nullptr);
}

TEST(NFeXmlWriterParticipantes, Avulsa) {
  TNFe n = exemplos::NotaUmItem();
  {
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Caminho(w, {"infNFe", "avulsa"}), nullptr);
  }
  TAvulsa& a = *n.Avulsa;
  a.CNPJ = "99999999000191";
  a.xOrgao = "SECRETARIA DA FAZENDA";
  a.matr = "12345";
  a.xAgente = "AGENTE FISCAL";
  a.fone = "(11) 3333-0000";
  a.UF = "SP";
  a.nDAR = "987";
  a.dEmi = exemplos::DataEmissao();
  a.vDAR = 150.5;
  a.repEmi = "DRT-1";
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Xml(w, {"infNFe", "avulsa"}),
            "<avulsa><CNPJ>99999999000191</CNPJ><xOrgao>SECRETARIA DA FAZENDA</xOrgao><matr>"
            "12345</matr><xAgente>AGENTE FISCAL</xAgente><fone>1133330000</fone><UF>SP</UF>"
            "<nDAR>987</nDAR><dEmi>2024-05-10</dEmi><vDAR>150.50</vDAR><repEmi>DRT-1</repEmi>"
            "</avulsa>");
}

TEST(NFeXmlWriterParticipantes, AutorizadosAoXmlAlemDoMaximo) {
  TNFe n = exemplos::NotaUmItem();
  for (int i = 0; i < 11; ++i) n.autXML.New().CNPJCPF = exemplos::kCPFDestinatario;
  TNFeXmlWriter w(n);
  w.GerarXml();
  const TNomesWriterParticipantes filhos = Filhos(Caminho(w, {"infNFe"}));
  EXPECT_EQ(std::count(filhos.begin(), filhos.end(), "autXML"), 11);
  EXPECT_EQ(Xml(w, {"infNFe", "autXML"}), "<autXML><CPF>12345678909</CPF></autXML>");
  EXPECT_EQ(exemplos::Alertas(w),
            std::vector<std::string>{"TAG: ID:G50/autXML() - Número de ocorrências "
                                     "maior que o máximo permitido - Máximo 10."});
}

TEST(NFeXmlWriterParticipantes, GrupoAgropecuario) {
  struct {
    const char* nome;
    int defensivos;
    bool guia;
    const char* esperado;
    bool alerta;
  } casos[] = {
      {"nada", 0, false, "(ausente)", false},
      {"so a guia", 0, true,
       "<agropecuario><guiaTransito><tpGuia>1</tpGuia><UFGuia>MT</UFGuia><serieGuia>A</serieGuia>"
       "<nGuia>123456</nGuia></guiaTransito></agropecuario>",
       false},
      {"defensivo e guia: so o defensivo", 1, true,
       "<agropecuario><defensivo><nReceituario>REC-1</nReceituario><CPFRespTec>12345678909"
       "</CPFRespTec></defensivo></agropecuario>",
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    for (int i = 0; i < c.defensivos; ++i)
      n.agropecuario->defensivo.New() = {"REC-1", "12345678909"};
    if (c.guia) n.agropecuario->guiaTransito = {"MT", tpgGTA, "A", "123456"};
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Xml(w, {"infNFe", "agropecuario"}), c.esperado);
    EXPECT_EQ(Filhos(Caminho(w, {"infNFe"})).back(),
              std::string(c.esperado) == "(ausente)" ? "pag" : "agropecuario");
  }

  TNFe n = exemplos::NotaUmItem();
  for (int i = 0; i < 21; ++i) n.agropecuario->defensivo.New() = {"REC-1", "12345678909"};
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Filhos(Caminho(w, {"infNFe", "agropecuario"})).size(), 21u);
  EXPECT_EQ(exemplos::Alertas(w),
            std::vector<std::string>{"TAG:<agropecuario> ID:ZF02/defensivo() - Número de "
                                     "ocorrências maior que o máximo permitido - Máximo 20."});
}

}  // namespace
}  // namespace nfe
