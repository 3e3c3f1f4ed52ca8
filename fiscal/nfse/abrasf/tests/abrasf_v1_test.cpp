// The ABRASF 1.00 writer and reader: the RPS of every shape, judged by the official schema
// inside a batch; the municipality's answers (recorded, schema-checked) read into the note;
// the RPS written, read and written again; the layout's INI sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/strings.h"

namespace nfse {
namespace {

using teste::Folhas;
using teste::TCenario;

constexpr const char* kNs1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

std::string RpsAbrasfV1(TCenario& c, TNFSe& n, const std::function<void(TNFSeW_ABRASFv1&)>& ajustar = {},
                std::vector<std::string>* alertas = nullptr) {
  auto w = c.Escritor<TNFSeW_ABRASFv1>(n);
  if (ajustar) ajustar(*w);
  w->GerarXml();
  if (alertas) *alertas = teste::Alertas(*w);
  return rtl::Trim(w->Document().Xml());
}

std::string Lote(const std::string& rps) {
  return std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNs1 +
         "\"><LoteRps id=\"lote1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
         "<InscricaoMunicipal>1234567</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps>"
         "<ListaRps>" +
         rps + "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";
}

std::string RespostaAbrasfV1(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf1/" + nome));
}

TNFSe LerAbrasfV1(TCenario& c, const std::string& xml) {
  TNFSe n;
  c.Leitor<TNFSeR_ABRASFv1>(n, xml)->LerXml();
  return n;
}

TEST(AbrasfV1Escrita, NotaVazia) {
  TCenario c(ve100);
  TNFSe n;
  std::vector<std::string> alertas;
  const std::string xml = RpsAbrasfV1(c, n, {}, &alertas);
  EXPECT_EQ(xml,
            "<Rps><InfRps Id=\"Rps_\"><IdentificacaoRps><Numero></Numero><Serie></Serie>"
            "<Tipo>1</Tipo></IdentificacaoRps><DataEmissao></DataEmissao>"
            "<NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>2</OptanteSimplesNacional>"
            "<IncentivadorCultural>2</IncentivadorCultural><Status>1</Status><Servico><Valores>"
            "<ValorServicos>0.00</ValorServicos><IssRetido>2</IssRetido></Valores>"
            "<ItemListaServico>00.00</ItemListaServico><Discriminacao></Discriminacao>"
            "<CodigoMunicipio></CodigoMunicipio></Servico><Prestador><Cnpj></Cnpj></Prestador>"
            "</InfRps></Rps>");
  ASSERT_EQ(alertas.size(), 6u);
  for (const char* tag : {"/Numero(", "/Serie(", "/DataEmissao(", "/Discriminacao(",
                          "/CodigoMunicipio(", "/Cnpj("}) {
    bool achou = false;
    for (const std::string& a : alertas)
      achou |= a.find(tag) != std::string::npos && a.find("Nenhum valor informado") != std::string::npos;
    EXPECT_TRUE(achou) << tag;
  }
}

TEST(AbrasfV1Escrita, NotaCompletaValidaNoLote) {
  QV_REQUIRE_SCHEMAS();
  TCenario c(ve100);
  c.provedor.ConfigGeral().Identificador = "id";
  c.provedor.ConfigMsgDados().XmlRps.xmlns = kNs1;
  TNFSe n = teste::NotaRps();
  n.NaturezaOperacao = no51;
  n.ConstrucaoCivil.CodigoObra = "OB-7";
  n.ConstrucaoCivil.Art = "ART-9";
  n.RpsSubstituido.Numero = "14";
  n.RpsSubstituido.Serie = "A";
  const std::string xml = RpsAbrasfV1(c, n);
  const teste::TResultado r = teste::ValidarSchema(Lote(xml), "1.00", "nfse.xsd");
  EXPECT_TRUE(r.ok) << r.saida << "\n" << xml;
  EXPECT_EQ(n.InfID.ID, "Rps_15A");
  // Element order of the declaration, by an outside judge.
  EXPECT_EQ(teste::XPath(xml, "string(name(/*/*/*[8]))"), "RpsSubstituido");
  EXPECT_EQ(teste::XPath(xml, "string(name(/*/*/*[9]/*[2]))"), "ItemListaServico");
  EXPECT_EQ(teste::XPath(xml, "string(//*[local-name()=\"ContrucaoCivil\"]/*[2])"), "ART-9");
}

// The group is read in the schema's spelling and in the one other writers use.
TEST(AbrasfV1Leitura, ConstrucaoCivilNasDuasGrafias) {
  TCenario c(ve100);
  TNFSe n = teste::NotaRps();
  n.ConstrucaoCivil.CodigoObra = "OB-7";
  n.ConstrucaoCivil.Art = "ART-9";
  const std::string xml = RpsAbrasfV1(c, n);
  ASSERT_NE(xml.find("<ContrucaoCivil>"), std::string::npos) << xml;
  for (const std::string& texto :
       {xml, rtl::StringReplace(xml, "ContrucaoCivil>", "ConstrucaoCivil>", rtl::rfReplaceAll)}) {
    const TNFSe lida = LerAbrasfV1(c, texto);
    EXPECT_EQ(lida.ConstrucaoCivil.CodigoObra, "OB-7") << texto;
    EXPECT_EQ(lida.ConstrucaoCivil.Art, "ART-9");
  }
}

TEST(AbrasfV1Escrita, OpcoesEGrupos) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> nota;
    std::function<void(TNFSeW_ABRASFv1&)> opcoes;
    std::vector<const char*> tem;
    std::vector<const char*> naoTem;
  };
  const Caso kCasos[] = {
      {"número 00-15 e CNAE só com dígitos",
       [](TNFSe& n) {
         n.IdentificacaoRps.Numero = "00-15";
         n.Servico.CodigoCnae = "3314-7/10";
       },
       {}, {"<Numero>0015</Numero>", "<CodigoCnae>3314710</CodigoCnae>"}, {}},
      {"regime nenhum nunca, outro com a ocorrência padrão",
       [](TNFSe& n) { n.RegimeEspecialTributacao = retEstimativa; }, {},
       {"<RegimeEspecialTributacao>2</RegimeEspecialTributacao>"}, {}},
      {"regime nenhum com ocorrência 1", {},
       [](TNFSeW_ABRASFv1& w) { w.NrOcorrRegimeEspecialTributacao = 1; }, {},
       {"RegimeEspecialTributacao"}},
      {"tomador só com inscrição estadual",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.InscricaoEstadual = "123"; }, {}, {},
       {"<Tomador>"}},
      {"tomador vazio com a opção", {},
       [](TNFSeW_ABRASFv1& w) { w.GerarTagTomadorMesmoVazia = true; }, {"<Tomador></Tomador>"}, {}},
      {"tomador no exterior com país",
       [](TNFSe& n) {
         n.Tomador.RazaoSocial = "Foreign Co";
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.Endereco.UF = "EX";
         n.Tomador.Endereco.CodigoPais = 249;
       },
       {}, {"<Uf>EX</Uf><CodigoPais>0249</CodigoPais></Endereco>"}, {}},
      {"país zero com a ocorrência 1",
       [](TNFSe& n) { n.Tomador.Endereco.Endereco = "Rua"; }, [](TNFSeW_ABRASFv1& w) {
         w.NrOcorrCodigoPaisTomador = 1;
       },
       {"<CodigoPais>0000</CodigoPais>"}, {}},
      {"só complemento não faz endereço",
       [](TNFSe& n) {
         n.Tomador.RazaoSocial = "X";
         n.Tomador.Endereco.Complemento = "Sala";
       },
       {}, {"<Tomador><RazaoSocial>X</RazaoSocial></Tomador>"}, {"<Endereco>"}},
      {"ISS retido na primeira posição",
       [](TNFSe& n) { n.Servico.Valores.ValorIssRetido = 12.5; }, {},
       {"<ValorIssRetido>12.50</ValorIssRetido><BaseCalculo>"}, {}},
      {"ISS retido na segunda posição",
       [](TNFSe& n) { n.Servico.Valores.ValorIssRetido = 12.5; },
       [](TNFSeW_ABRASFv1& w) {
         w.NrOcorrValorISSRetido_1 = -1;
         w.NrOcorrValorISSRetido_2 = 0;
       },
       {"<ValorLiquidoNfse>963.50</ValorLiquidoNfse><ValorIssRetido>12.50</ValorIssRetido>"},
       {"</ValorIss><ValorIssRetido>"}},
      {"outras informações ausentes por padrão",
       [](TNFSe& n) {
         n.OutrasInformacoes = "x";
         n.InformacoesComplementares = "y";
       },
       {}, {}, {"OutrasInformacoes", "InformacoesComplementares"}},
      {"sem identificador nem namespace", {},
       [](TNFSeW_ABRASFv1& w) { w.Provider().GetConfigGeral().Identificador.clear(); },
       {"<Rps><InfRps>"}, {"xmlns"}},
      {"quebra de linha do provedor",
       [](TNFSe& n) { n.Servico.Discriminacao = "a|b"; },
       [](TNFSeW_ABRASFv1& w) {
         w.Opcoes().QuebraLinha = "|";
         w.Provider().GetConfigGeral().QuebradeLinha = "\n";
       },
       {"<Discriminacao>a\nb</Discriminacao>"}, {}},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TCenario c(ve100);
    TNFSe n = k.nota ? teste::NotaRps() : TNFSe();
    if (k.nota) {
      n.Tomador = TDadosTomador{};
      k.nota(n);
    }
    const std::string xml = RpsAbrasfV1(c, n, k.opcoes);
    for (const char* t : k.tem) EXPECT_NE(xml.find(t), std::string::npos) << t << "\n" << xml;
    for (const char* t : k.naoTem) EXPECT_EQ(xml.find(t), std::string::npos) << t << "\n" << xml;
  }

  // An over-long CNAE is written whole, with its alert.
  TCenario c(ve100);
  TNFSe n = teste::NotaRps();
  n.Servico.CodigoCnae = "331471099";
  std::vector<std::string> alertas;
  EXPECT_NE(RpsAbrasfV1(c, n, {}, &alertas).find("<CodigoCnae>331471099</CodigoCnae>"), std::string::npos);
  ASSERT_EQ(alertas.size(), 1u);
  EXPECT_NE(alertas[0].find("Tamanho maior que o máximo permitido [331471099]"), std::string::npos);
}

TEST(AbrasfV1Leitura, RpsEscritaLidaEReescrita) {
  TCenario c(ve100);
  TNFSe n = teste::NotaRps();
  const std::string xml = RpsAbrasfV1(c, n);
  TNFSe lida = LerAbrasfV1(c, xml);
  EXPECT_EQ(lida.tpXML, txmlRPS);
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, "São Paulo");
  EXPECT_EQ(Folhas(RpsAbrasfV1(c, lida)), Folhas(xml));

  TNFSe vazia = LerAbrasfV1(c, "<Rps><Outro/></Rps>");
  EXPECT_EQ(vazia.IdentificacaoRps.Numero, "");
}

TEST(AbrasfV1Leitura, RespostasDoMunicipio) {
  QV_REQUIRE_SCHEMAS();
  for (const char* f : {"compnfse_retida.xml", "compnfse_substituida.xml"}) {
    const teste::TResultado r = teste::ValidarSchema(RespostaAbrasfV1(f), "1.00", "nfse.xsd");
    ASSERT_TRUE(r.ok) << f << ": " << r.saida;
  }
  TCenario c(ve100);
  c.provedor.ConfigGeral().Identificador = "id";
  const TNFSe n = LerAbrasfV1(c, RespostaAbrasfV1("compnfse_retida.xml"));
  EXPECT_EQ(n.tpXML, txmlNFSe);
  EXPECT_EQ(n.infNFSe.ID, "nfse123");
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.CodigoVerificacao, "AB12CD34");
  EXPECT_DOUBLE_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 35, 12, 0));
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.NaturezaOperacao, no51);
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 6.5);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 50);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 943.5);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1000);
  EXPECT_DOUBLE_EQ(v.Aliquota, 5);
  EXPECT_EQ(n.TipoRecolhimento, "1 - Sim");
  EXPECT_EQ(n.Servico.ItemListaServico, "14.01");
  EXPECT_EQ(n.Servico.xItemListaServico, "Lubrificacao, limpeza, revisao e conserto de maquinas.");
  EXPECT_EQ(n.Servico.Discriminacao, "Manutencao de compressor\r\nTroca de filtro");
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Belo Horizonte/MG");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.RazaoSocial, "Oficina & Filhos Ltda");
  EXPECT_EQ(n.Prestador.Endereco.UF, "MG");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "34028316000103");
  EXPECT_EQ(n.OrgaoGerador.Uf, "MG");
  EXPECT_EQ(n.Link, "https://nfse.exemplo/ver?n=123&c=AB12CD34");
  EXPECT_EQ(n.SituacaoNfse, snNormal);

  // A declared net value below the computed one stays; one above it is corrected.
  const std::string base = RespostaAbrasfV1("compnfse_retida.xml");
  for (const auto& [declarado, esperado] : {std::pair{"900.00", 900.0}, std::pair{"990.00", 943.5}}) {
    std::string xml = base;
    xml.replace(xml.find("</Aliquota>"), 11,
                std::string("</Aliquota><ValorLiquidoNfse>") + declarado + "</ValorLiquidoNfse>");
    ASSERT_TRUE(teste::ValidarSchema(xml, "1.00", "nfse.xsd").ok);
    EXPECT_DOUBLE_EQ(LerAbrasfV1(c, xml).Servico.Valores.ValorLiquidoNfse, esperado) << declarado;
  }

  const TNFSe s = LerAbrasfV1(c, RespostaAbrasfV1("compnfse_substituida.xml"));
  EXPECT_EQ(s.SituacaoNfse, snSubstituido);
  EXPECT_EQ(s.NfseSubstituidora, "130");
  EXPECT_DOUBLE_EQ(s.NfseCancelamento.DataHora, rtl::EncodeDateTime(2024, 3, 16, 9, 10, 11, 0));
  EXPECT_EQ(s.NfseCancelamento.Pedido.CodigoCancelamento, "2");
  EXPECT_EQ(s.NfseCancelamento.Pedido.IdentificacaoNfse.Numero, "124");
  std::string soCancelada = RespostaAbrasfV1("compnfse_substituida.xml");
  soCancelada.erase(soCancelada.find("<NfseSubstituicao>"),
                    soCancelada.find("</NfseSubstituicao>") + 19 - soCancelada.find("<NfseSubstituicao>"));
  EXPECT_EQ(LerAbrasfV1(c, soCancelada).SituacaoNfse, snCancelado);
}

TEST(AbrasfV1Leitura, FormasAlternativasDasRespostas) {
  TCenario c(ve100);
  struct Caso {
    const char* nome;
    const char* xml;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso kCasos[] = {
      {"nota como raiz, identificação sem InfNfse",
       "<Nfse><IdentificacaoNfse><Numero>9</Numero><CodigoVerificacao>X</CodigoVerificacao>"
       "</IdentificacaoNfse><NaturezaOperacao>1</NaturezaOperacao></Nfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Numero, "9");
         EXPECT_EQ(n.CodigoVerificacao, "X");
         EXPECT_EQ(n.NaturezaOperacao, no1);  // read again from the note element
       }},
      {"link em LinkPdf com &amp;",
       "<CompNfse><Nfse><InfNfse><Numero>1</Numero><LinkVisualizacaoNfse/>"
       "<LinkPdf>https://a.exemplo/p?x=1&amp;amp;y=2</LinkPdf></InfNfse></Nfse></CompNfse>",
       [](const TNFSe& n) { EXPECT_EQ(n.Link, "https://a.exemplo/p?x=1&y=2"); }},
      {"cancelamento com data fora do bloco interno e Datahora",
       "<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse><NfseCancelamento>"
       "<Confirmacao><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
       "</InfConfirmacaoCancelamento><Datahora>2024-01-02T03:04:05</Datahora></Confirmacao>"
       "</NfseCancelamento></CompNfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, snCancelado);
         EXPECT_TRUE(n.NfseCancelamento.Sucesso);
         EXPECT_DOUBLE_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDateTime(2024, 1, 2, 3, 4, 5, 0));
       }},
      {"confirmação sem data",
       "<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse><NfseCancelamento>"
       "<Confirmacao/></NfseCancelamento></CompNfse>",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, snNormal); }},
      {"CNPJ de 12 caracteres completado, CPF mantido",
       "<CompNfse><Nfse><InfNfse><Numero>1</Numero><TomadorServico><IdentificacaoTomador>"
       "<CpfCnpj><Cnpj>222333000181</Cnpj></CpfCnpj></IdentificacaoTomador></TomadorServico>"
       "<IntermediarioServico><CpfCnpj><Cpf>39053344705</Cpf></CpfCnpj></IntermediarioServico>"
       "</InfNfse></Nfse></CompNfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "00222333000181");
         EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, "39053344705");
       }},
      {"ISS retido ausente e IssRetido 2",
       "<CompNfse><Nfse><InfNfse><Servico><Valores><ValorServicos>10.00</ValorServicos>"
       "<IssRetido>2</IssRetido><ValorIss>1.00</ValorIss></Valores></Servico></InfNfse></Nfse>"
       "</CompNfse>",
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 0); }},
      {"município de prestação desconhecido",
       "<CompNfse><Nfse><InfNfse><Servico><MunicipioPrestacaoServico>1234567"
       "</MunicipioPrestacaoServico></Servico></InfNfse></Nfse></CompNfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.CodigoMunicipio, "1234567");
         EXPECT_EQ(n.Servico.MunicipioIncidencia, 1234567);
         EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "/");
       }},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    k.conferir(LerAbrasfV1(c, k.xml));
  }
  EXPECT_EQ(teste::ErroDe([&] { LerAbrasfV1(c, ""); }), "Arquivo xml não carregado.");
  EXPECT_NE(teste::ErroDe([&] { LerAbrasfV1(c, "não é xml"); }), "(nenhum erro)");
  EXPECT_EQ(teste::ErroDe([&] { LerAbrasfV1(c, "<Rps><InfRps><NaturezaOperacao>x</NaturezaOperacao></InfRps></Rps>"); }),
            "Valor string inválido para TnfseNaturezaOperacao: x");
}

TEST(AbrasfV1Ini, SecoesDoLayout) {
  TCenario c(ve100);
  struct Caso {
    const char* nome;
    const char* ini;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso kCasos[] = {
      {"RPS sem número de NFS-e",
       "[IdentificacaoNFSe]\r\nTipoXML=RPS\r\nNumero=9\r\n[IdentificacaoRps]\r\nNumero=5\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, txmlRPS);
         EXPECT_EQ(n.Numero, "");
         EXPECT_EQ(n.IdentificacaoRps.Numero, "5");
       }},
      {"NFSe em qualquer caixa",
       "[IdentificacaoNFSe]\r\nTipoXML=NFSe\r\nNumero=9\r\nValorCredito=1,5\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, txmlNFSe);
         EXPECT_EQ(n.Numero, "9");
         EXPECT_DOUBLE_EQ(n.ValorCredito, 1.5);
       }},
      {"itens 001 e 003", "[Itens001]\r\nDescricao=a\r\nQuantidade=2\r\n[Itens003]\r\nDescricao=c\r\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).Quantidade, 2);
       }},
      {"prestador, tomador e valores",
       "[Prestador]\r\nCNPJ=11222333000181\r\nRegime=2\r\nopSimpNac=3\r\n[Tomador]\r\n"
       "CNPJCPF=1\r\nLogradouro=Rua\r\nCodigoPais=1058\r\n[Valores]\r\nISSRetido=1\r\n"
       "ValorIss=5\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
         EXPECT_EQ(n.RegimeEspecialTributacao, retEstimativa);
         EXPECT_EQ(n.OptanteSN, osnOptanteMEEPP);
         EXPECT_EQ(n.Tomador.Endereco.Endereco, "Rua");
         EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 1058);
         EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
       }},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TNFSe n;
    c.Leitor<TNFSeR_ABRASFv1>(n, k.ini)->LerIni();
    k.conferir(n);
  }
  TNFSe semSecao;
  semSecao.tpXML = txmlEspelho;
  c.Leitor<TNFSeR_ABRASFv1>(semSecao, "[IdentificacaoRps]\r\nNumero=1\r\n")->LerIni();
  EXPECT_EQ(semSecao.tpXML, txmlEspelho);
}

}  // namespace
}  // namespace nfse
