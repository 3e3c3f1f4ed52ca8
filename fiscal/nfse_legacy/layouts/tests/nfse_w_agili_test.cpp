// The Agili layout (versions 1 and 2): the RPS identifier and file name, the CNAE masks, the
// item codes, the activity element named by the provider's municipality, the digital key
// kept out of the alerts; the NFS-e reader's unit prices, cancellation, both spellings of
// the exigibility and the caller's credentials; the writer and reader as a pair, and a
// recorded Agili answer through the reader of returned lists.
#include "fiscal/nfse_legacy/layouts/nfse_w_agili.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {
namespace {

bool ContemAgili(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarAgili(TNFSe& n, TnfseProvedor provedor, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, provedor, teste::ConfigPropria(provedor));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorAgili, IdentificadorDoRps) {
  for (TnfseProvedor provedor : {proAgili, proAgiliv2}) {
    SCOPED_TRACE(ProvedorToStr(provedor));
    TNFSe n;
    teste::NotaPropria(n);
    n.IdentificacaoRps.Numero = "12-3";
    n.IdentificacaoRps.Serie = "A";
    TNFSeW w(n);
    teste::Gerar(w, provedor, teste::ConfigPropria(provedor));
    EXPECT_EQ(n.InfID.ID, "123A");
    EXPECT_TRUE(ContemAgili(teste::Xml(w), "<Rps Id=\"rps123A\"><IdentificacaoRps><Numero>123"
                                           "</Numero><Serie>A</Serie>"))
        << teste::Xml(w);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "123.xml");
  }
}

TEST(EscritorAgili, MascarasDoCnae) {
  struct Caso {
    const char* cnae;
    bool versao1;
    const char* texto;
  } casos[] = {
      {"6201501", true, "62.0.1-5.01"}, {"6201501", false, "6201-501"},
      {"6201-5/01", true, "62.0.1-5.01"}, {"62015", true, "62015"}, {"", false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cnae);
    EXPECT_EQ(TNFSeW_Agili::FormatarCnae(c.cnae, c.versao1), c.texto);
  }
}

// The activity element's name and the item elements follow the provider's municipality.
TEST(EscritorAgili, MunicipioDoPrestador) {
  struct Caso {
    const char* municipio;
    TnfseProvedor provedor;
    const char* atividade;
    bool cnaeDoItem, itemLei116;
  } casos[] = {
      {"1505031", proAgili, "CodigoCnaeAtividadeEconomica", false, false},
      {"5104526", proAgili, "CodigoCnaeAtividadeEconomica", false, true},
      {"5105150", proAgili, "ItemLei116AtividadeEconomica", false, false},
      {"5107305", proAgili, "ItemLei116AtividadeEconomica", true, true},
      {"3106200", proAgili, "CodigoAtividadeEconomica", true, true},
      {"5105150", proAgiliv2, "ItemLei116AtividadeEconomica", false, false},
      {"1505031", proAgiliv2, "CodigoCnaeAtividadeEconomica", false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.municipio) + " " + ProvedorToStr(c.provedor));
    TNFSe n;
    teste::NotaPropria(n);
    n.PrestadorServico.Endereco.CodigoMunicipio = c.municipio;
    n.Servico.CodigoTributacaoMunicipio = "";
    n.Servico.CodigoCnae = "6201501";
    const std::string xml = GerarAgili(n, c.provedor);
    const std::string cnae = c.provedor == proAgili ? "62.0.1-5.01" : "6201501";
    EXPECT_TRUE(ContemAgili(xml, "<" + std::string(c.atividade) + ">" + cnae + "</")) << xml;
    EXPECT_EQ(ContemAgili(xml, "<CodigoCnae>62.0.1-5.01</CodigoCnae>"), c.cnaeDoItem);
    EXPECT_EQ(ContemAgili(xml, "<ItemLei116>7.02</ItemLei116>"), c.itemLei116);
    // Version 2 in 2.00 adds the CNAE's digits, but for 5105150.
    if (c.provedor == proAgiliv2) {
      EXPECT_EQ(ContemAgili(xml, "<CodigoCnae>6201501</CodigoCnae>"),
                std::string(c.municipio) != "5105150");
    }
  }
  TNFSe n;
  teste::NotaPropria(n);
  n.PrestadorServico.Endereco.CodigoMunicipio = "Belem";
  TNFSeW w(n);
  EXPECT_THROW(teste::Gerar(w, proAgili, teste::ConfigPropria(proAgili)), rtl::EConvertError);
}

TEST(EscritorAgili, CodigosDosItens) {
  struct Caso {
    const char *codigo, *item;
  } casos[] = {{"0702", "7.02"}, {"1401", "14.01"}, {"101", "1.01"}, {"14", "14"}, {"", "0"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    TNFSe n;
    teste::NotaPropria(n);
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i)
      n.Servico.ItemServico.Items(i).CodLCServ = c.codigo;
    EXPECT_TRUE(ContemAgili(GerarAgili(n, proAgiliv2),
                            "<ItemLei116>" + std::string(c.item) + "</ItemLei116>"));
  }
}

TEST(EscritorAgili, ChaveDigitalForaDosAlertas) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Prestador.ChaveAcesso = "segredo-curto";
  std::string alertas;
  const std::string xml = GerarAgili(n, proAgili, &alertas);
  EXPECT_TRUE(ContemAgili(xml, "<ChaveDigital>segredo-curto</ChaveDigital>"));
  EXPECT_TRUE(ContemAgili(alertas, "ChaveDigital")) << alertas;
  EXPECT_FALSE(ContemAgili(alertas, "segredo-curto")) << alertas;
}

// A note of the component: the RPS it keeps carries the key, the files it saves do not.
TEST(EscritorAgili, ChaveDigitalMascaradaNosArquivos) {
  qvtest::TTempDir dir;
  TRUViNFSe c;
  teste::Configurar(c, dir.Path());
  c.Configuracoes().Geral().SetCodigoMunicipio(1505031);
  c.Configuracoes().Arquivos().SetSalvar(true);
  NotaFiscal& nota = c.NotasFiscais().Add();
  teste::NotaPropria(nota.NFSe());
  nota.NFSe().Prestador.ChaveAcesso = "0123456789abcdef&123456789abcdef";
  c.NotasFiscais().Assinar(false);
  EXPECT_TRUE(ContemAgili(nota.XMLOriginal(),
                          "<ChaveDigital>0123456789abcdef&amp;123456789abcdef</ChaveDigital>"))
      << nota.XMLOriginal();
  ASSERT_FALSE(nota.NomeArqRps().empty());
  const std::string salvo = qvtest::ReadFile(nota.NomeArqRps());
  EXPECT_TRUE(ContemAgili(salvo, "<ChaveDigital>********</ChaveDigital>")) << salvo;
  ASSERT_TRUE(nota.GravarXML("copia.xml", dir.Path()));
  const std::string copia = qvtest::ReadFile(dir.File("copia.xml"));
  EXPECT_FALSE(ContemAgili(copia, "0123456789abcdef")) << copia;
  EXPECT_TRUE(ContemAgili(copia, "<InscricaoMunicipal>1234</InscricaoMunicipal>"));
}

// --- Readers ----------------------------------------------------------------------------

std::string NfseAgili(const std::string& situacao, const std::string& declaracao) {
  return "<Nfse><Numero>9</Numero>" + situacao +
         "<IdentificacaoPrestador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj><InscricaoMunicipal>"
         "77</InscricaoMunicipal></IdentificacaoPrestador><DeclaracaoPrestacaoServico>" +
         declaracao +
         "<ListaServico><DadosServico><ValorServico>50.00</ValorServico><Quantidade>2</Quantidade>"
         "</DadosServico><DadosServico><ValorServico>50.00</ValorServico><Quantidade>2"
         "</Quantidade></DadosServico></ListaServico></DeclaracaoPrestacaoServico></Nfse>";
}

TEST(LeitorAgili, SituacaoDaNFSe) {
  struct Caso {
    const char* situacao;
    TnfseSimNao cancelada;
    const char* motivo;
  } casos[] = {
      {"<SituacaoNfse><Codigo>-2</Codigo><MotivoCancelamento>Erro &amp; duplicidade"
       "</MotivoCancelamento></SituacaoNfse>",
       snSim, "Erro & duplicidade"},
      {"<SituacaoNfse><Codigo>-8</Codigo></SituacaoNfse>", snNao, ""},
      {"<SituacaoNfse><Codigo>1</Codigo></SituacaoNfse>", snNao, ""},
      {"<SituacaoNfse><Codigo></Codigo></SituacaoNfse>", snNao, ""},
      {"", snNao, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    TNFSe n;
    ASSERT_TRUE(teste::Ler(n, NfseAgili(c.situacao, "<ValorServicos>100.00</ValorServicos>"),
                           proAgili));
    EXPECT_EQ(n.Cancelada, c.cancelada);
    EXPECT_EQ(n.MotivoCancelamento, c.motivo);
    EXPECT_EQ(n.Numero, "9");
  }
  TNFSe n;
  EXPECT_THROW(teste::Ler(n, NfseAgili("<SituacaoNfse><Codigo>x</Codigo></SituacaoNfse>", ""),
                          proAgili),
               rtl::EConvertError);
}

TEST(LeitorAgili, ValoresDosItens) {
  struct Caso {
    const char* declarado;
    double unitario, total;
  } casos[] = {{"100.00", 25, 50}, {"200.00", 50, 100}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.declarado);
    TNFSe n;
    ASSERT_TRUE(teste::Ler(
        n, NfseAgili("", std::string("<ValorServicos>") + c.declarado + "</ValorServicos>"),
        proAgili));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(n.Servico.ItemServico.Items(i).ValorUnitario, rtl::Currency(c.unitario));
      EXPECT_EQ(n.Servico.ItemServico.Items(i).ValorTotal, rtl::Currency(c.total));
    }
  }
}

// The provider's identity comes from the NFS-e; its credentials stay the caller's.
TEST(LeitorAgili, CredenciaisDoChamadorMantidas) {
  TNFSe n;
  n.Prestador.ChaveAcesso = "0123456789abcdef0123456789abcdef";
  n.Prestador.Senha = "senha";
  n.Prestador.FraseSecreta = "frase";
  ASSERT_TRUE(teste::Ler(n, NfseAgili("", ""), proAgili));
  EXPECT_EQ(n.Prestador.Cnpj, "12345678909");
  EXPECT_EQ(n.Prestador.InscricaoMunicipal, "77");
  EXPECT_EQ(n.Prestador.ChaveAcesso, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(n.Prestador.Senha, "senha");
  EXPECT_EQ(n.Prestador.FraseSecreta, "frase");
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.ChaveAcesso, std::string(32, '*'));
}

TEST(LeitorAgili, ExigibilidadeNasDuasGrafias) {
  for (const char* nome : {"ExigibilidadeISSQN", "ExigililidadeISSQN"}) {
    SCOPED_TRACE(nome);
    TNFSe n;
    const std::string grupo =
        std::string("<") + nome + "><Codigo>-5</Codigo></" + nome + ">";
    ASSERT_TRUE(teste::Ler(n, NfseAgili("", grupo), proAgili));
    EXPECT_EQ(n.Servico.ExigibilidadeISS, exiImunidade);
  }
}

// Write, read back, write again: the leaves both sides carry are the same.
TEST(LeitorAgili, RpsEscritoELido) {
  for (TnfseProvedor provedor : {proAgili, proAgiliv2}) {
    SCOPED_TRACE(ProvedorToStr(provedor));
    TNFSe n;
    teste::NotaPropria(n);
    n.RegimeEspecialTributacao = retMicroempresarioEmpresaPP;
    n.Servico.ResponsavelRetencao = rtIntermediario;
    n.Servico.Valores.IssRetido = stRetencao;
    n.Servico.Valores.ValorIssRetido = n.Servico.Valores.ValorIss;
    n.Tomador.RazaoSocial = "TOMADOR & <FILHOS> \"LTDA\"";
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i)
      n.Servico.ItemServico.Items(i).Discriminacao = n.Servico.ItemServico.Items(i).Descricao;
    const std::string escrito = GerarAgili(n, provedor);

    TNFSe lida;
    lida.PrestadorServico.Endereco.CodigoMunicipio = n.PrestadorServico.Endereco.CodigoMunicipio;
    ASSERT_TRUE(teste::Ler(lida, escrito, provedor));
    EXPECT_EQ(lida.InfID.ID, "12A");
    EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(lida.Servico.Valores.ValorIssRetido, 50);
    EXPECT_EQ(lida.Prestador.ChaveAcesso, n.Prestador.ChaveAcesso);
    // Not read from an RPS: the intermediary, the construction, the address's country, the
    // retention flag, version 2's CNAE, and the items' unit values (read as totals).
    lida.IntermediarioServico = n.IntermediarioServico;
    lida.ConstrucaoCivil = n.ConstrucaoCivil;
    lida.Tomador.Endereco.CodigoPais = n.Tomador.Endereco.CodigoPais;
    lida.Tomador.Endereco.xMunicipio.clear();  // the reader names the municipality itself
    lida.OptanteMEISimei = n.OptanteMEISimei;
    lida.Servico.Valores.IssRetido = n.Servico.Valores.IssRetido;  // only its value is read
    if (provedor == proAgiliv2) lida.Servico.CodigoCnae = n.Servico.CodigoCnae;
    for (int i = 0; i < lida.Servico.ItemServico.Count(); ++i)
      lida.Servico.ItemServico.Items(i).ValorUnitario = lida.Servico.ItemServico.Items(i).ValorServicos;
    const std::initializer_list<const char*> fora = {"ResponsavelISSQN", "ResponsavelRetencao"};
    const std::vector<std::string> a = teste::FolhasSem(GerarAgili(lida, provedor), fora),
                                   b = teste::FolhasSem(escrito, fora);
    EXPECT_EQ(a, b);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) {
        ADD_FAILURE() << a[i] << " != " << b[i];
        break;
      }
  }
}

TEST(LeitorAgili, RespostaGravada) {
  TRetornoNFSe r;
  r.Provedor = proAgili;
  r.PathIniCidades = teste::Fixture("");
  r.Leitor().SetArquivo(qvtest::ReadFile(teste::Fixture("nfse_agili.xml")));
  EXPECT_TRUE(r.LerXml());
  TListaNFSe& lista = r.ListaNFSe();
  ASSERT_EQ(lista.CompNFSe.Count(), 2);
  const TNFSe& a = lista.CompNFSe.Items(0).NFSe;
  EXPECT_EQ(a.Numero, "245");
  EXPECT_EQ(a.CodigoVerificacao, "8F3A-91C2");
  EXPECT_EQ(a.Cancelada, snSim);
  EXPECT_EQ(a.DataEmissao, rtl::EncodeDateTime(2024, 3, 15, 10, 20, 30, 0));
  EXPECT_EQ(a.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(a.InfID.ID, "123A");
  EXPECT_EQ(a.RegimeEspecialTributacao, retMicroempresarioEmpresaPP);
  EXPECT_EQ(a.Servico.ExigibilidadeISS, exiIsencao);
  EXPECT_EQ(a.Servico.ResponsavelRetencao, ptTomador);
  EXPECT_EQ(a.Servico.MunicipioIncidencia, 1505031);
  EXPECT_EQ(a.Servico.Valores.ValorIssRetido, 5);
  EXPECT_EQ(a.Servico.Valores.ValorLiquidoNfse, 95);
  EXPECT_EQ(a.Servico.ItemServico.Items(1).ValorUnitario, 25);
  EXPECT_EQ(a.Servico.ItemServico.Items(1).Descricao, "Suporte");
  EXPECT_EQ(a.Servico.ItemListaServico, "1.07");
  EXPECT_EQ(a.PrestadorServico.RazaoSocial, "PRESTADOR <NORTE> LTDA");
  EXPECT_EQ(a.Prestador.Cnpj, "12345678000195");
  EXPECT_EQ(a.Tomador.RazaoSocial, "TOMADOR \"QUOTED\" & CIA");
  EXPECT_EQ(a.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_EQ(a.OutrasInformacoes, "Contrato 12/2024 <anual>");
  EXPECT_NE(a.XML.find("<Numero>245</Numero>"), std::string::npos);

  const TNFSe& b = lista.CompNFSe.Items(1).NFSe;
  EXPECT_EQ(b.Numero, "246");
  EXPECT_EQ(b.Cancelada, snNao);
  EXPECT_EQ(b.Servico.ExigibilidadeISS, exiNaoIncidencia);
  EXPECT_EQ(b.Servico.Valores.ValorIssRetido, 0);
  EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, 200);
  EXPECT_EQ(b.Servico.ItemServico.Items(0).ValorUnitario, 50);
  EXPECT_EQ(b.Servico.ItemServico.Items(0).ValorTotal, 100);
}

}  // namespace
}  // namespace nfse_legacy
