// The ABRASF 2.0x writer and reader: the RPS of every version, judged by the official schemas
// of 2.01, 2.02 and 2.04 inside a unit emission and pinned by reviewed fixtures for 2.00 and
// 2.03; the municipality's answers (recorded, schema-checked) read into the note; the RPS
// written, read and written again; the layout's INI sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse {
namespace {

using teste::Folhas;
using teste::TCenario;

constexpr const char* kNs2 = "http://www.abrasf.org.br/nfse.xsd";

std::string RpsAbrasfV2(TCenario& c, TNFSe& n, const std::function<void(TNFSeW_ABRASFv2&)>& ajustar = {},
                std::vector<std::string>* alertas = nullptr) {
  auto w = c.Escritor<TNFSeW_ABRASFv2>(n);
  if (ajustar) ajustar(*w);
  w->GerarXml();
  if (alertas) *alertas = teste::Alertas(*w);
  return rtl::Trim(w->Document().Xml());
}

std::string Gerar(const std::string& rps) {
  return std::string("<GerarNfseEnvio xmlns=\"") + kNs2 + "\">" + rps + "</GerarNfseEnvio>";
}

std::string RespostaAbrasfV2(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf2/" + nome));
}

TNFSe LerAbrasfV2(TCenario& c, const std::string& xml) {
  TNFSe n;
  c.Leitor<TNFSeR_ABRASFv2>(n, xml)->LerXml();
  return n;
}

// The full RPS of the version, as a provider of that version would set its writer.
std::string RpsCompleto(TVersaoNFSe versao) {
  TCenario c(versao);
  c.provedor.ConfigMsgDados().XmlRps.xmlns = kNs2;
  TNFSe n = teste::NotaRps();
  n.RpsSubstituido.Numero = "14";
  n.RpsSubstituido.Serie = "A";
  return RpsAbrasfV2(c, n, [versao](TNFSeW_ABRASFv2& w) {
    if (versao == ve204) w.TagTomador = "TomadorServico";
  });
}

TEST(AbrasfV2Escrita, NotaVazia) {
  TCenario c(ve202);
  TNFSe n;
  std::vector<std::string> alertas;
  const std::string xml = RpsAbrasfV2(c, n, {}, &alertas);
  EXPECT_EQ(xml,
            "<Rps><InfDeclaracaoPrestacaoServico Id=\"Dec_\"><Competencia></Competencia><Servico>"
            "<Valores><ValorServicos>0.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
            "<ResponsavelRetencao>1</ResponsavelRetencao><ItemListaServico>00.00</ItemListaServico><Discriminacao></Discriminacao>"
            "<CodigoMunicipio></CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
            "<Prestador><CpfCnpj><Cpf></Cpf></CpfCnpj></Prestador>"
            "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
            "</InfDeclaracaoPrestacaoServico></Rps>");
  EXPECT_EQ(alertas.size(), 4u);
  EXPECT_EQ(n.InfID.ID, "Dec_");
}

TEST(AbrasfV2Escrita, NotaCompletaValidaNosEsquemas) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    TVersaoNFSe versao;
    const char* pasta;
    const char* xsd;
  };
  const Caso kCasos[] = {{ve201, "2.01", "nfse_v2_01.xsd"},
                         {ve202, "2.02", "nfse_v2_02.xsd"},
                         {ve204, "2.04", "nfse_v2-04.xsd"}};
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.pasta);
    const std::string xml = RpsCompleto(k.versao);
    const teste::TResultado r = teste::ValidarSchema(Gerar(xml), k.pasta, k.xsd);
    EXPECT_TRUE(r.ok) << r.saida << "\n" << xml;
    EXPECT_EQ(teste::XPath(xml, "string(name(/*/*/*[2]))"), "Competencia");
    EXPECT_EQ(teste::XPath(xml, "string(name(/*/*/*[3]/*[2]))"), "IssRetido");
  }
}

// 2.00 and 2.03 have no schema here; their RPS is pinned by a reviewed fixture.
TEST(AbrasfV2Escrita, VersoesSemEsquemaFixadas) {
  for (const auto& [versao, arquivo] :
       {std::pair{ve200, "rps_200.xml"}, std::pair{ve203, "rps_203.xml"}}) {
    SCOPED_TRACE(arquivo);
    EXPECT_EQ(Folhas(RpsCompleto(versao)), Folhas(RespostaAbrasfV2(arquivo)));
  }
}

TEST(AbrasfV2Escrita, OpcoesPorVersaoEGrupos) {
  struct Caso {
    const char* nome;
    TVersaoNFSe versao;
    std::function<void(TNFSe&)> nota;
    std::function<void(TNFSeW_ABRASFv2&)> opcoes;
    std::vector<const char*> tem;
    std::vector<const char*> naoTem;
  };
  const auto exterior = [](TNFSe& n) {
    n.Tomador.Endereco.UF = "EX";
    n.Tomador.Endereco.CodigoPais = 249;
    n.Tomador.IdentificacaoTomador.Nif = "NIF-77";
  };
  const Caso kCasos[] = {
      {"2.04: endereço exterior e NIF", ve204, exterior, {},
       {"<NifTomador>NIF-77</NifTomador>",
        "<EnderecoExterior><CodigoPais>0249</CodigoPais><EnderecoCompletoExterior>Avenida "
        "Paulista</EnderecoCompletoExterior></EnderecoExterior>",
        "<CodigoMunicipio>3106200</CodigoMunicipio></Intermediario>"},
       {"<Endereco>"}},
      {"2.03: NIF sem endereço exterior", ve203, exterior, {},
       {"<NifTomador>NIF-77</NifTomador>", "<Endereco><Endereco>Avenida Paulista",
        "</RazaoSocial><CodigoMunicipio>3106200</CodigoMunicipio></Intermediario>"},
       {"EnderecoExterior"}},
      {"2.02: nenhum dos dois, o que quer que o provedor peça", ve202, exterior,
       [](TNFSeW_ABRASFv2& w) {
         w.GerarTagNifTomador = true;
         w.GerarEnderecoExterior = true;
         w.NrOcorrCodigoMunicInterm = 1;
       },
       {"<Endereco><Endereco>"}, {"NifTomador", "EnderecoExterior", "3106200</CodigoMunicipio></Intermediario>"}},
      {"2.04 com país zero é do Brasil", ve204, [](TNFSe& n) { n.Tomador.Endereco.CodigoPais = 0; },
       {}, {"<Endereco><Endereco>Avenida Paulista"}, {"EnderecoExterior"}},
      {"construção civil só com ART", ve202, [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra.clear(); },
       {}, {"<ConstrucaoCivil><Art>ART-9</Art></ConstrucaoCivil>"}, {"CodigoObra"}},
      {"sem número de RPS", ve202, [](TNFSe& n) { n.IdentificacaoRps.Numero.clear(); },
       [](TNFSeW_ABRASFv2& w) { w.NrOcorrID = 1; },
       {"<InfDeclaracaoPrestacaoServico Id=\"Dec_A\"><Id>Dec_A</Id><Competencia>"}, {"<Rps><Rps"}},
      {"sem a lista do serviço", ve202, {}, [](TNFSeW_ABRASFv2& w) { w.GerarTagServicos = false; },
       {"</Valores></Servico>"}, {"ItemListaServico"}},
      {"zeros com ocorrência 1", ve202, [](TNFSe& n) { n.Servico.MunicipioIncidencia = 0; },
       [](TNFSeW_ABRASFv2& w) {
         w.NrOcorrCodigoPaisServico = 1;
         w.NrOcorrMunIncid = 1;
       },
       {"<CodigoPais>0000</CodigoPais>", "<MunicipioIncidencia>0000000</MunicipioIncidencia>"}, {}},
      {"ocorrência 2 vale como 0 e -5 como -1", ve202, {},
       [](TNFSeW_ABRASFv2& w) {
         w.NrOcorrCompetencia = -5;
         w.NrOcorrCodigoPaisServico = 2;
       },
       {}, {"Competencia", "<CodigoPais>"}},
      {"credenciais sem alerta com o valor", ve202, {},
       [](TNFSeW_ABRASFv2& w) {
         w.NrOcorrSenha = 1;
         w.Senha = std::string(300, 's');
       },
       {"<Senha>"}, {}},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TCenario c(k.versao);
    TNFSe n = teste::NotaRps();
    if (k.nota) k.nota(n);
    std::vector<std::string> alertas;
    const std::string xml = RpsAbrasfV2(c, n, k.opcoes, &alertas);
    for (const char* t : k.tem) EXPECT_NE(xml.find(t), std::string::npos) << t << "\n" << xml;
    for (const char* t : k.naoTem) EXPECT_EQ(xml.find(t), std::string::npos) << t << "\n" << xml;
    for (const std::string& a : alertas) EXPECT_EQ(a.find("sss"), std::string::npos) << a;
  }

  // The RPS date takes the note's when it has none.
  TCenario c(ve202);
  TNFSe n = teste::NotaRps();
  n.DataEmissaoRps = 0;
  EXPECT_NE(RpsAbrasfV2(c, n).find("<DataEmissao>2024-03-14</DataEmissao>"), std::string::npos);
  EXPECT_DOUBLE_EQ(n.DataEmissaoRps, n.DataEmissao);
  EXPECT_EQ(n.InfID.ID, "Rps_15A");
}

TEST(AbrasfV2Leitura, RpsEscritaLidaEReescrita) {
  TCenario c(ve204);
  TNFSe n = teste::NotaRps();
  const std::string xml = RpsAbrasfV2(c, n);
  TNFSe lida = LerAbrasfV2(c, xml);
  EXPECT_EQ(lida.tpXML, txmlRPS);
  EXPECT_EQ(lida.Intermediario.CodigoMunicipio, "3106200");
  EXPECT_EQ(Folhas(RpsAbrasfV2(c, lida)), Folhas(xml));
}

TEST(AbrasfV2Leitura, RespostasDoMunicipio) {
  QV_REQUIRE_SCHEMAS();
  for (const char* f : {"compnfse_204_retida.xml", "compnfse_204_substituida.xml"}) {
    const teste::TResultado r = teste::ValidarSchema(RespostaAbrasfV2(f), "2.04", "nfse_v2-04.xsd");
    ASSERT_TRUE(r.ok) << f << ": " << r.saida;
  }
  TCenario c(ve204);
  const TNFSe n = LerAbrasfV2(c, RespostaAbrasfV2("compnfse_204_retida.xml"));
  EXPECT_EQ(n.tpXML, txmlNFSe);
  EXPECT_EQ(n.Numero, "321");
  EXPECT_EQ(n.ChaveAcesso, "nfse2024000000321");
  EXPECT_DOUBLE_EQ(n.ValoresNfse.Aliquota, 2);
  const TValores& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, 1000);  // the declaration's, not the net value
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 19.6);
  EXPECT_DOUBLE_EQ(v.ValorIss, 0);
  EXPECT_DOUBLE_EQ(v.ValorPis, 6.5);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 36.5);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 934.9);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 991);
  EXPECT_EQ(n.Servico.ResponsavelRetencao, rtTomador);
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Belo Horizonte/MG");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte tecnico\r\nVisita mensal");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_DOUBLE_EQ(n.Competencia, rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.RazaoSocial, "Consultoria & Sistemas Ltda");
  EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 249);
  EXPECT_EQ(n.Tomador.Endereco.UF, "EX");
  EXPECT_EQ(n.Tomador.Contato.Email, "fiscal@cliente.exemplo");
  EXPECT_EQ(n.NaturezaOperacao, noNenhum);
  EXPECT_EQ(n.TipoRecolhimento, "1 - Sim");

  const TNFSe s = LerAbrasfV2(c, RespostaAbrasfV2("compnfse_204_substituida.xml"));
  EXPECT_EQ(s.SituacaoNfse, snSubstituido);
  EXPECT_EQ(s.NfseSubstituidora, "330");
  EXPECT_EQ(s.NfseCancelamento.ID, "can322");
  EXPECT_EQ(s.NfseCancelamento.Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_DOUBLE_EQ(s.NfseCancelamento.DataHora, rtl::EncodeDateTime(2024, 3, 16, 9, 10, 11, 0));
}

TEST(AbrasfV2Leitura, FormasAlternativas) {
  TCenario c(ve204);
  struct Caso {
    const char* nome;
    const char* xml;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso kCasos[] = {
      {"raiz Rps com InfNfse é NFS-e",
       "<Rps><InfNfse><Numero>5</Numero></InfNfse></Rps>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, txmlNFSe);
         EXPECT_EQ(n.Numero, "5");
       }},
      {"lista de três serviços",
       "<Rps><InfDeclaracaoPrestacaoServico><ListaServicos>"
       "<Servico><Valores><ValorServicos>10.00</ValorServicos><Aliquota>0.02</Aliquota></Valores>"
       "<ItemListaServico>0107</ItemListaServico><Discriminacao>a</Discriminacao>"
       "<CodigoMunicipio>1</CodigoMunicipio></Servico>"
       "<Servico><Valores><ValorServicos>20.00</ValorServicos></Valores><Discriminacao>b"
       "</Discriminacao><CodigoMunicipio>2</CodigoMunicipio></Servico>"
       "<Servico><Valores><ValorServicos>30.00</ValorServicos></Valores><Discriminacao>c"
       "</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio><IssRetido>1</IssRetido>"
       "</Servico></ListaServicos></InfDeclaracaoPrestacaoServico></Rps>",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 3);
         for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(i).Quantidade, 1);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).Aliquota, 2);
         EXPECT_EQ(n.Servico.ItemServico.Items(0).ItemListaServico, "01.07");
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(2).ValorTotal, 30);
         EXPECT_EQ(n.Servico.CodigoMunicipio, "3106200");  // the last one's
         EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
       }},
      {"endereço exterior do Brasil mantém a UF",
       "<Rps><InfDeclaracaoPrestacaoServico><Tomador><RazaoSocial>X</RazaoSocial><Endereco><Uf>MG"
       "</Uf></Endereco><EnderecoExterior><CodigoPais>1058</CodigoPais></EnderecoExterior>"
       "</Tomador></InfDeclaracaoPrestacaoServico></Rps>",
       [](const TNFSe& n) { EXPECT_EQ(n.Tomador.Endereco.UF, "MG"); }},
      {"RPS cancelada", "<Rps><InfDeclaracaoPrestacaoServico><Rps><Status>2</Status></Rps>"
                        "</InfDeclaracaoPrestacaoServico></Rps>",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, snCancelado); }},
      {"confirmação sem data em nota não cancelada",
       "<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse><NfseCancelamento>"
       "<Confirmacao Id=\"c\"/></NfseCancelamento></CompNfse>",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, snNormal); }},
      {"data interna mantida sem data na confirmação",
       "<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse><NfseCancelamento>"
       "<Confirmacao><InfConfirmacaoCancelamento><DataHora>2024-01-02T03:04:05</DataHora>"
       "</InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento></CompNfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, snCancelado);
         EXPECT_DOUBLE_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDateTime(2024, 1, 2, 3, 4, 5, 0));
       }},
      {"substituidora vence o cancelamento",
       "<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse><NfseCancelamento>"
       "<Confirmacao><DataHora>2024-01-02T03:04:05</DataHora></Confirmacao></NfseCancelamento>"
       "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>2</NfseSubstituidora>"
       "</SubstituicaoNfse></NfseSubstituicao></CompNfse>",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, snSubstituido); }},
      {"valor líquido declarado maior é corrigido",
       "<Rps><InfDeclaracaoPrestacaoServico><Servico><Valores><ValorServicos>100.00"
       "</ValorServicos><ValorLiquidoNfse>150.00</ValorLiquidoNfse></Valores></Servico>"
       "</InfDeclaracaoPrestacaoServico></Rps>",
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 100); }},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    k.conferir(LerAbrasfV2(c, k.xml));
  }
  EXPECT_EQ(teste::ErroDe([&] { LerAbrasfV2(c, ""); }), "Arquivo xml não carregado.");
  // Text without a root is the parser's error, and the note keeps what it had.
  TNFSe n = teste::NotaRps();
  EXPECT_THROW(c.Leitor<TNFSeR_ABRASFv2>(n, "<?xml version=\"1.0\"?>")->LerXml(), dfe::ERUViXmlException);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
}

TEST(AbrasfV2Ini, SecoesDoLayout) {
  TCenario c(ve204);
  TNFSe n;
  c.Leitor<TNFSeR_ABRASFv2>(
       n,
       "[IdentificacaoRps]\r\nNumero=7\r\nTipo=1\r\nDataPagamento=02/03/2024\r\nTipoNota=4\r\n"
       "[Tomador]\r\nCNPJCPF=1\r\nNIF=N\r\nTomadorSubstitutoTributario=1\r\n"
       "[Intermediario]\r\nCodigoMunicipio=3106200\r\n"
       "[Servico]\r\nItemListaServico=01.07\r\nCodigoMunicipio=3106200\r\ncClassTrib=000001\r\n"
       "CIndOp=020101\r\nExigibilidadeISS=3\r\n"
       "[Itens001]\r\nDescricao=a\r\n[Itens002]\r\nDescricao=b\r\n"
       "[Valores]\r\nValorServicos=1.000,50\r\nISSRetido=1\r\nValorTaxaTurismo=2\r\n"
       "[tribFederal]\r\nCST=01\r\ntpRetPisCofins=1\r\n[tribMun]\r\ntpImunidade=1\r\n")
      ->LerIni();
  EXPECT_EQ(n.IdentificacaoRps.Numero, "7");
  EXPECT_DOUBLE_EQ(n.DataPagamento, rtl::EncodeDate(2024, 3, 2));
  EXPECT_EQ(n.TipoNota, 4);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Nif, "N");
  EXPECT_EQ(n.Tomador.TomadorSubstitutoTributario, snSim);
  EXPECT_EQ(n.Intermediario.CodigoMunicipio, "3106200");
  EXPECT_EQ(n.Servico.CodigoMunicipioLocalPrestacao, 3106200);
  EXPECT_EQ(n.Servico.cClassTrib, "000001");
  EXPECT_EQ(n.Servico.INDOP, "020101");
  EXPECT_EQ(n.Servico.ExigibilidadeISS, exiIsencao);
  EXPECT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000.5);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_NE(n.Servico.Valores.tribFed.CST, cstVazio);
  EXPECT_EQ(n.Servico.Valores.tpRetPisCofins, n.Servico.Valores.tribFed.tpRetPisCofins);
  EXPECT_EQ(n.Servico.Valores.tribMun.tpImunidade, timPatrimonio);  // "0" is timImunidade
}

}  // namespace
}  // namespace nfse
