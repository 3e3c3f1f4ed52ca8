// The INI form of a note: the writer, the reader base, and the pair on one note.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfse/xml/nfsex_gravar_ini.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse {
namespace {

using teste::ErroDe;
using teste::Linhas;
using teste::TCenario;

std::string Ini(TCenario& c, TNFSe& n, bool todas = false, bool documentar = false) {
  auto w = c.Escritor<TNFSeWClass>(n);
  w->Opcoes().GerarTodasSecoes = todas;
  w->Opcoes().Documentar = documentar;
  return w->GerarIni();
}

TNFSe Ler(TCenario& c, const std::string& texto, TNFSe n = TNFSe()) {
  c.Leitor<TNFSeRClass>(n, texto)->LerIni();
  return n;
}

// A note whose every group the base reader reads holds a value, with two items, and the
// lists and dates the INI form carries.
TNFSe NotaIni() {
  TNFSe n = teste::NotaRps();
  n.Vencimento = rtl::EncodeDate(2024, 4, 10);
  n.DataPagamento = rtl::EncodeDate(2024, 4, 11);
  n.dhRecebimento = rtl::EncodeDateTime(2024, 4, 12, 8, 0, 5, 0);
  n.OutrasInformacoes = "Linha 1\r\nLinha 2";
  n.TipoTributacaoRPS = ttTribforaMun;
  n.verAplic = "ERP 1.0";
  n.NaturezaOperacao = no2;
  n.RegRec = regMovimento;
  n.OptanteSN = osnOptanteMEEPP;
  n.DataOptanteSimplesNacional = rtl::EncodeDate(2020, 1, 1);
  n.Prestador.RazaoSocial = "Prestadora Exemplo";
  n.Prestador.Endereco.UF = "MG";
  n.Prestador.Endereco.Bairro = "Funcionários";
  n.Prestador.ValorReceitaBruta = 12345.67;
  n.Tomador.IdentificacaoTomador.Tipo = tpPJforaMunicipio;
  n.Intermediario.RazaoSocial = "Intermediadora";
  n.RpsSubstituido.Numero = "14";
  n.RpsSubstituido.Serie = "A";
  for (int i = 0; i < 2; ++i) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = "Serviço " + std::to_string(i + 1) + "\r\nsegunda linha";
    it.ItemListaServico = "14.01";
    it.CodigoCnae = "3314710";
    it.Quantidade = 2 + i;
    it.ValorUnitario = 1234.5;
    it.ValorTotal = it.Quantidade * it.ValorUnitario;
    it.BaseCalculo = it.ValorTotal;
    it.Aliquota = 5;
    it.ValorISS = it.BaseCalculo * 0.05;
    it.CodMunPrestacao = "3106200";
    it.TipoLancamento = tlSimplesNacional;
    it.IssRetido = stNormal;
  }
  n.Servico.CodigoNBS = "";
  n.Servico.Valores.tribFed.pAliqPis = 0.65;
  n.Servico.Valores.tribFed.vBCPisCofins = 900;
  n.Servico.Valores.totTrib.vTotTribFed = 12.3;
  TDeducaoCollectionItem& d = n.Servico.Deducao.New();
  d.ValorDeduzir = 10;
  d.NumeroNFReferencia = "9";
  n.Servico.comExt.tpMoeda = 220;
  n.Servico.comExt.vServMoeda = 15.5;
  n.Servico.Evento.xNome = "Feira";
  n.Servico.Evento.dtIni = rtl::EncodeDate(2024, 5, 1);
  n.Quartos.New().CodigoInternoQuarto = 101;
  TDespesaCollectionItem& desp = n.Despesa.New();
  desp.xDesp = "Taxi";
  desp.vDesp = 30;
  desp.dDesp = rtl::EncodeDateTime(2024, 3, 2, 9, 15, 0, 0);
  TGenericosCollectionItem& g = n.Genericos.New();
  g.Titulo = "Obs";
  g.Descricao = "Texto";
  n.Servico.Imposto.New().Valor = 3;
  n.Transportadora.xCpfCnpjTrans = "11222333000181";
  n.Transportadora.xNomeTrans = "Transportes";
  n.CondicaoPagamento.QtdParcela = 1;
  n.CondicaoPagamento.DataVencimento = rtl::EncodeDate(2024, 6, 1);
  TParcelasCollectionItem& pc = n.CondicaoPagamento.Parcelas.New();
  pc.Parcela = "1";
  pc.DataVencimento = rtl::EncodeDate(2024, 6, 1);
  pc.Valor = 2468.5;
  n.IBSCBS.cIndOp = "020101";
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.IBSCBS.dest.CNPJCPF = "34028316000103";
  n.IBSCBS.dest.xNome = "Destinatário";
  n.IBSCBS.gRefNFSe.New().refNFSe = std::string(50, '7');
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3106200;
  return n;
}

TEST(NotaIni, EscritaLidaEReescritaDaOMesmoTexto) {
  for (const bool documentar : {false, true}) {
    SCOPED_TRACE(documentar ? "documentado" : "simples");
    TCenario c;
    c.provedor.ConfigGeral().QuebradeLinha = "|";
    TNFSe n = NotaIni();
    const std::string primeiro = Ini(c, n, false, documentar);
    TNFSe lida = Ler(c, primeiro);
    EXPECT_EQ(lida.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(lida.Servico.ItemServico.Items(0).Descricao, "Serviço 1\r\nsegunda linha");
    EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
    EXPECT_EQ(lida.Prestador.Endereco.Bairro, "Funcionários");
    EXPECT_DOUBLE_EQ(lida.Prestador.ValorReceitaBruta, 12345.67);
    EXPECT_EQ(lida.OutrasInformacoes, "Linha 1\r\nLinha 2");
    EXPECT_EQ(Linhas(Ini(c, lida, false, documentar)), Linhas(primeiro));
  }
}

TEST(NotaIni, FormaDoTexto) {
  TCenario c;
  c.provedor.ConfigGeral().QuebradeLinha = "|";
  TNFSe n = NotaIni();
  const std::string texto = Ini(c, n, false, true);
  EXPECT_EQ(texto.find("\r\n\r\n\r\n"), std::string::npos);
  EXPECT_EQ(texto.substr(texto.size() - 4), "\r\n\r\n");
  EXPECT_EQ(texto.find("[Emitente]"), std::string::npos);
  EXPECT_EQ(texto.find("[ValoresNFSe]"), std::string::npos);
  EXPECT_NE(texto.find("[IdentificacaoNFSe]\r\n; RPS ou DPS = Recibo ou Declaração; NFSE = Nota "
                       "Fiscal\r\nTipoXML=RPS\r\n\r\n[IdentificacaoRps]"),
            std::string::npos);
  EXPECT_NE(texto.find("Descricao=Serviço 1|segunda linha\r\n"), std::string::npos);
  EXPECT_NE(texto.find("[Itens001]\r\n; O Indice varia de 001 até 999, deve ser informado com 3 "
                       "digito(s).\r\nDescricao="),
            std::string::npos);
  EXPECT_NE(texto.find("[Email1]\r\n; O Indice varia de 1 até 9, deve ser informado com 1 "
                       "digito(s).\r\n[Transportadora]"),
            std::string::npos);
  EXPECT_NE(texto.find("; 1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP\r\nopSimpNac=3\r\n"),
            std::string::npos);
  EXPECT_NE(texto.find("ValorUnitario=1234,5\r\n"), std::string::npos);
  EXPECT_NE(texto.find("Vencimento=10/04/2024\r\n"), std::string::npos);
  EXPECT_NE(texto.find("dhRecebimento=12/04/2024 08:00:05\r\n"), std::string::npos);
  EXPECT_NE(texto.find("Competencia=01/03/2024\r\n"), std::string::npos);

  // Without rooms, the first room section holds its two comments and no blank line follows.
  TNFSe semQuartos = NotaIni();
  semQuartos.Quartos.Clear();
  const std::string s = Ini(c, semQuartos, false, true);
  EXPECT_NE(s.find("[Quartos001]\r\n; O Indice varia de 001 até 999, deve ser informado com 3 "
                   "digito(s).\r\n; Seção Opcional que contem dados dos Quartos - Provedor "
                   "iiBrasil\r\n[Despesas001]"),
            std::string::npos);
}

TEST(NotaIni, SecoesOpcionaisEDatasCorrentes) {
  TCenario c;
  TNFSe n;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Servico.Discriminacao = "Serviço prestado";
  n.Servico.Valores.ValorTotalRecebido = 50;
  const std::string simples = Ini(c, n);
  EXPECT_EQ(simples.find("[Tomador]"), std::string::npos);
  EXPECT_EQ(simples.find("[Intermediario]"), std::string::npos);
  EXPECT_EQ(simples.find("[EnderecoServico001]"), std::string::npos);
  EXPECT_NE(simples.find("Vencimento=" + rtl::DateToStr(rtl::Date()) + "\r\n"), std::string::npos);
  // Without items: one item from the service's values, and the note keeps one empty item.
  EXPECT_NE(simples.find("[Itens001]\r\nDescricao=Serviço prestado\r\n"), std::string::npos);
  EXPECT_NE(simples.find("TipoUnidade=2\r\nUnidade=\r\nQuantidade=0\r\n"), std::string::npos);
  EXPECT_NE(simples.find("ValorRecebido=50\r\n"), std::string::npos);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "");

  TNFSe todas;
  const std::string completo = Ini(c, todas, true);
  EXPECT_NE(completo.find("[Tomador]\r\nTipoPessoa=1\r\nCNPJCPF=\r\n"), std::string::npos);
  EXPECT_NE(completo.find("[Intermediario]\r\nCNPJCPF=\r\n"), std::string::npos);
  EXPECT_NE(completo.find("[EnderecoServico001]\r\n"), std::string::npos);
  EXPECT_EQ(completo.find("ValorRecebido="), std::string::npos);

  TNFSe nfse;
  nfse.tpXML = txmlNFSe;
  nfse.Numero = "321";
  const std::string emitida = Ini(c, nfse);
  EXPECT_NE(emitida.find("[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\nNumero=321\r\n"), std::string::npos);
  EXPECT_NE(emitida.find("[Emitente]"), std::string::npos);
  EXPECT_LT(emitida.find("[ValoresNFSe]"), emitida.find("[IdentificacaoRps]"));
}

TEST(LeituraIni, ValoresChavesESecoes) {
  TCenario c;
  struct Caso {
    const char* nome;
    const char* ini;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso kCasos[] = {
      {"números tolerantes",
       "[Valores]\r\nValorServicos=1.234,56\r\nValorPis=1234.56\r\nValorCofins=1234,5\r\n"
       "ValorIr=abc\r\nValorCsll= 2 \r\n",
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1234.56);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, 1234.56);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorCofins, 1234.5);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIr, 0);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorCsll, 2);
       }},
      {"UF do prestador", "[Prestador]\r\nUF=RJ\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Prestador.cUF, 33);
         EXPECT_EQ(n.Prestador.Endereco.UF, "RJ");
       }},
      {"UF ausente", "[Prestador]\r\nRazaoSocial=X\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Prestador.cUF, 35); }},
      {"UF minúscula", "[Prestador]\r\nUF=rj\r\n", [](const TNFSe& n) { EXPECT_EQ(n.Prestador.cUF, 0); }},
      {"nomes sem caixa e brancos em volta do igual", "[identificacaorps]\r\n numero = 77 \r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.IdentificacaoRps.Numero, "77"); }},
      {"data da RPS tirada da emissão", "[IdentificacaoRps]\r\nDataEmissao=2024-03-14T10:00:00-03:00\r\n",
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 0, 0, 0));
         EXPECT_DOUBLE_EQ(n.DataEmissaoRps, n.DataEmissao);
       }},
      {"datas com hífen e ponto", "[IdentificacaoRps]\r\nDataEmissaoRPS=14-03-2024\r\nCompetencia=01.02.2024\r\n",
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.DataEmissaoRps, rtl::EncodeDate(2024, 3, 14));
         EXPECT_DOUBLE_EQ(n.Competencia, rtl::EncodeDate(2024, 2, 1));
       }},
      {"itens 001 e 003 sem 002", "[Itens001]\r\nDescricao=a\r\n[Itens003]\r\nDescricao=c\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ItemServico.Count(), 1); }},
      {"segundo item sem o primeiro", "[Itens002]\r\nDescricao=b\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ItemServico.Count(), 0); }},
      {"descrição vazia cria item, chaves parceiras",
       "[Itens001]\r\nDescricao=\r\nValorServicos=20\r\nCodMunPrestacao=3106200\r\nidCnae=123\r\n"
       "[Itens002]\r\nDescricao=x\r\nValorServicos=20\r\nValorTotal=30\r\nCodMunPrestacao=BH\r\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
         const TItemServicoCollectionItem& a = n.Servico.ItemServico.Items(0);
         EXPECT_DOUBLE_EQ(a.ValorTotal, 20);
         EXPECT_EQ(a.CodigoMunicipio, 3106200);
         EXPECT_EQ(a.CodigoCnae, "123");
         EXPECT_EQ(a.idCnae, "123");
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(1).ValorTotal, 30);
         EXPECT_EQ(n.Servico.ItemServico.Items(1).CodigoMunicipio, 0);
       }},
      {"deduções e dados de dedução do item",
       "[Itens001]\r\nDescricao=a\r\n[Deducoes001]\r\nValorDeduzir=5\r\nCpfCnpj=1\r\n"
       "ValorADeduzir=4\r\n[Deducoes002]\r\nValorDeduzir=\r\n[Deducoes003]\r\nValorDeduzir=1\r\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.Deducao.Count(), 1);
         EXPECT_DOUBLE_EQ(n.Servico.Deducao.Items(0).ValorDeduzir, 5);
         EXPECT_EQ(n.Servico.ItemServico.Items(0).DadosDeducao.CpfCnpj, "1");
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).DadosDeducao.ValorADeduzir, 4);
       }},
      {"total da nota derivado",
       "[Valores]\r\nValorServicos=100\r\nDescontoCondicionado=10\r\nDescontoIncondicionado=5\r\n",
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorTotalNotaFiscal, 85); }},
      {"base da PIS/COFINS não troca a base do ISS dada",
       "[Valores]\r\nBaseCalculo=500\r\n[tribFederal]\r\nvBCPisCofins=1000\r\npAliqPis=0,65\r\n",
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 500);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.tribFed.vBCPisCofins, 1000);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaPis, 0.65);
       }},
      {"base da PIS/COFINS quando nada deu a do ISS", "[tribFederal]\r\nvBCPisCofins=1000\r\n",
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 1000); }},
      {"gênericos de um dígito até o décimo",
       "[Genericos1]\r\nTitulo=a\r\n[Genericos2]\r\nTitulo=b\r\n[Genericos3]\r\nTitulo=c\r\n"
       "[Genericos4]\r\nTitulo=d\r\n[Genericos5]\r\nTitulo=e\r\n[Genericos6]\r\nTitulo=f\r\n"
       "[Genericos7]\r\nTitulo=g\r\n[Genericos8]\r\nTitulo=h\r\n[Genericos9]\r\nTitulo=i\r\n"
       "[Genericos10]\r\nTitulo=j\r\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Genericos.Count(), 10);
         EXPECT_EQ(n.Genericos.Items(9).Titulo, "j");
       }},
      {"cancelamento: Sucesso ausente é verdade, 2 também",
       "[NFSeCancelamento]\r\nNumeroNFSe=1\r\n",
       [](const TNFSe& n) { EXPECT_TRUE(n.NfseCancelamento.Sucesso); }},
      {"Sucesso 0", "[NFSeCancelamento]\r\nSucesso=0\r\n",
       [](const TNFSe& n) { EXPECT_FALSE(n.NfseCancelamento.Sucesso); }},
      {"escapes e bairro decodificado",
       "[Prestador]\r\nRazaoSocial=Jo\\xE3o\r\nBairro=Funcion\xC3\x83\xC2\xA1rios\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Prestador.RazaoSocial, "João");
         EXPECT_EQ(n.Prestador.Endereco.Bairro, "Funcionários");
       }},
      {"TipoXML rps minúsculo não lê nada",
       "[IdentificacaoNFSe]\r\nTipoXML=rps\r\nNumero=9\r\n[IdentificacaoRps]\r\nNumero=5\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Numero, "");
         EXPECT_EQ(n.IdentificacaoRps.Numero, "");
       }},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    k.conferir(Ler(c, k.ini));
  }

  // The place of service, blank or not, decides whether the provider prints it.
  Ler(c, "[Servico]\r\nMunicipioPrestacaoServico=  \r\n");
  EXPECT_FALSE(c.provedor.ConfigGeral().ImprimirLocalPrestServ);
  Ler(c, "[Servico]\r\nMunicipioPrestacaoServico=3106200\r\n");
  EXPECT_TRUE(c.provedor.ConfigGeral().ImprimirLocalPrestServ);

  // Reading twice into one note doubles its lists.
  TNFSe duas = Ler(c, "[Itens001]\r\nDescricao=a\r\n");
  duas = Ler(c, "[Itens001]\r\nDescricao=a\r\n", std::move(duas));
  EXPECT_EQ(duas.Servico.ItemServico.Count(), 2);
}

TEST(LeituraIni, ErrosDeEntrada) {
  TCenario c;
  TNFSe n;
  EXPECT_EQ(ErroDe([&] { Ler(c, "[IdentificacaoRps]\r\nNaturezaOperacao=abc\r\nNumero=1\r\n"); }),
            "Valor string inválido para TnfseNaturezaOperacao: abc");
  for (const char* ruim : {"", "<a>x</a>", "{x}", " [x] "}) {
    SCOPED_TRACE(ruim);
    EXPECT_EQ(ErroDe([&] { Ler(c, ruim); }), "String INI informada não é válida.");
  }
  EXPECT_EQ(ErroDe([&] { Ler(c, std::string(255, 'a')); }), "String INI informada não é válida.");
  EXPECT_EQ(ErroDe([&] { Ler(c, "/nao/existe.ini"); }), "Arquivo: /nao/existe.ini não encontrado.");

  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("nota.ini"), "[IdentificacaoRps]\r\nNumero=42\r\n");
  EXPECT_EQ(Ler(c, dir.File("nota.ini")).IdentificacaoRps.Numero, "42");
}

}  // namespace
}  // namespace nfse
