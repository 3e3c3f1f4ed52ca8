// The DANFE on report templates: the datasets the templates read (their contract and how
// each is filled), the requests walking notes and events, the PDF names, and the project's
// own templates judged by poppler and zbar.
#include "printing/templates/danfe_fr.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/ws/inut.h"
#include "platform/db/mem_table.h"
#include "platform/report/template.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "printing/tests/notas_teste.h"

namespace {

using printing::TRUViNFeDANFEFR;

std::string Modelo(const char* nome) { return std::string(QV_REPORT_DIR) + "/" + nome; }

struct DanfeFR : ::testing::Test {
  qvtest::TTempDir dir;
  nfe::TRUViNFe componente;
  TRUViNFeDANFEFR danfe;
  ui::TScriptedUi tela;

  DanfeFR() {
    danfe.SetRUViNFe(&componente);
    danfe.FastFile() = Modelo("DANFeRetrato.fr3");
    danfe.FastFileEvento() = Modelo("EVENTOS.fr3");
    danfe.FastFileInutilizacao() = Modelo("INUTILIZACAO.fr3");
    danfe.SetPathPDF(dir.Path() + "/pdf/");
    ui::SetUi(&tela);
  }
  ~DanfeFR() override { ui::SetUi(nullptr); }

  db::TMemTable& T(const char* nome) { return danfe.DataModule().Tabela(nome); }
  std::string Campo(const char* tabela, const char* campo) { return T(tabela).FieldByName(campo).AsString(); }
  // Fills the datasets for the note.
  void Preencher(const nfe::TNFe& n) {
    danfe.DataModule().NFe = &n;
    danfe.DataModule().CarregaDadosNFe();
  }
};

TEST_F(DanfeFR, ContratoDosConjuntosDeDados) {
  printing::TRUViNFeFRClass& dm = danfe.DataModule();
  dm.SetDataSetsToFrxReport();
  std::string ordem;
  for (const auto& [nome, ds] : dm.frxReport().DataSets()) ordem += nome + ",";
  EXPECT_EQ(ordem,
            "Identificacao,Emitente,Destinatario,DadosProdutos,CalculoImposto,Transportador,Veiculo,"
            "Volumes,Eventos,ISSQN,Fatura,LocalRetirada,LocalEntrega,InformacoesAdicionais,"
            "Pagamento,Parametros,Duplicatas,Inutilizacao,");
  const struct {
    const char* tabela;
    int campos;
  } tamanhos[] = {{"Identificacao", 25}, {"Emitente", 20},  {"Destinatario", 15}, {"DadosProdutos", 49},
                  {"Parametros", 37},    {"Duplicatas", 4}, {"CalculoImposto", 33}, {"Transportador", 7},
                  {"Veiculo", 3},        {"Volumes", 6},    {"ISSQN", 5},          {"Fatura", 6},
                  {"LocalRetirada", 14}, {"LocalEntrega", 14}, {"InformacoesAdicionais", 3},
                  {"Pagamento", 6},      {"Eventos", 0},    {"Inutilizacao", 0}};
  for (const auto& t : tamanhos) {
    SCOPED_TRACE(t.tabela);
    EXPECT_EQ(static_cast<int>(T(t.tabela).FieldDefs().size()), t.campos);
  }
  EXPECT_EQ(T("Parametros").FieldByName("Mensagem0").Size(), 60);
  EXPECT_EQ(T("DadosProdutos").FieldByName("QCom").DataType(), db::TFieldType::ftFloat);
  EXPECT_EQ(T("Parametros").FieldByName("LogoCarregado").DataType(), db::TFieldType::ftBlob);
}

TEST_F(DanfeFR, ParametrosMarcasDAguaEProtocolo) {
  nfe::TNFe n = printing::teste::NotaAutorizada();
  n.Ide.tpAmb = dfe::taHomologacao;
  n.procNFe = nfe::TProcDFe();
  n.procNFe.cStat = 101;
  danfe.MarcaDaguaMSG = "CÓPIA";
  Preencher(n);
  // The three lines joined by CR LF, cut to the field's 60 characters.
  const std::string tudo = "SEM VALOR FISCAL\r\nNFE CANCELADA\r\nSem Autorização de Uso da SEFAZ\r\nCÓPIA";
  EXPECT_EQ(Campo("Parametros", "Mensagem0"), rtl::UTF8Copy(tudo, 1, 60));
  EXPECT_EQ(Campo("Parametros", "Contingencia_Descricao"), "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO");
  EXPECT_EQ(Campo("Parametros", "Contingencia_Valor"), "NFe sem Autorização de Uso da SEFAZ");

  n = printing::teste::NotaAutorizada();
  n.procNFe.cStat = 135;
  danfe.MarcaDaguaMSG.clear();
  Preencher(n);
  EXPECT_EQ(Campo("Parametros", "Mensagem0"), "NFE CANCELADA\r\n");
  EXPECT_EQ(Campo("Parametros", "Contingencia_Descricao"), "PROTOCOLO DE AUTORIZAÇÃO DE USO");
  EXPECT_EQ(Campo("Parametros", "Contingencia_Valor"), "135240000012345 10/05/2024 10:31:05");

  danfe.Protocolo = "135240000054321 - 10/05/2024 14:30:00";
  Preencher(n);
  EXPECT_EQ(Campo("Parametros", "nProt"), "135240000054321");
  EXPECT_EQ(T("Parametros").FieldByName("dhRecbto").AsDateTime(), rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0));
  danfe.Protocolo = "135240000054321";
  Preencher(n);
  EXPECT_EQ(T("Parametros").FieldByName("dhRecbto").AsDateTime(), 0);
  danfe.Protocolo.clear();

  n.Ide.tpEmis = dfe::teFSDA;
  Preencher(n);
  EXPECT_EQ(Campo("Parametros", "Contingencia_ID").size(), 36u);
  EXPECT_EQ(Campo("Parametros", "ConsultaAutenticidade"), "");
  EXPECT_EQ(Campo("Parametros", "Contingencia_Descricao"), "DADOS DA NF-E");

  // A logo that names no file is its own bytes; no logo leaves both fields empty.
  danfe.Logo = "/nao/existe/logo.png";
  Preencher(n);
  EXPECT_EQ(Campo("Parametros", "Imagem"), danfe.Logo);
  EXPECT_EQ(T("Parametros").FieldByName("LogoCarregado").AsBytes(), danfe.Logo);
  danfe.Logo.clear();
  Preencher(n);
  EXPECT_EQ(Campo("Parametros", "Imagem"), "");
  EXPECT_TRUE(T("Parametros").FieldByName("LogoCarregado").IsNull());
}

TEST_F(DanfeFR, IdentificacaoPartesEItens) {
  nfe::TNFe n = printing::teste::NotaAutorizada(2);
  n.compra->xPed = "PEDIDO-9";
  n.Emit.EnderEmit.xMun = "São Paulo";
  n.Dest.EnderDest.xMun = "Ñandú";
  n.Det.Items(0).Prod.xProd = "CAMISA|AZUL";
  n.Det.Items(1).Prod.uCom = "CX";
  n.Det.Items(1).Prod.qTrib = 24;
  danfe.ImprimeValor = nfe::iuComercialETributavel;
  Preencher(n);
  EXPECT_EQ(Campo("Identificacao", "xPed"), "PEDIDO-9");
  EXPECT_EQ(Campo("Identificacao", "MensagemFiscal"), "");
  EXPECT_EQ(Campo("Identificacao", "NNF"), "000.001.234");
  EXPECT_EQ(Campo("Identificacao", "DEmi"), "10/05/2024");
  EXPECT_EQ(Campo("Emitente", "XMun"), "SAO PAULO");
  EXPECT_EQ(Campo("Destinatario", "XMun"), "NANDU");
  EXPECT_EQ(Campo("Emitente", "CNPJ"), "11.222.333/0001-81");
  EXPECT_EQ(Campo("Emitente", "CEP"), "01001-000");
  EXPECT_EQ(Campo("Emitente", "Fone"), "(11)3333-4444");
  EXPECT_EQ(Campo("Transportador", "ModFrete"), "9 - SEM FRETE");
  db::TMemTable& p = T("DadosProdutos");
  ASSERT_EQ(p.RecordCount(), 2);
  p.First();
  EXPECT_EQ(p.FieldByName("XProd").AsString(), "CAMISA\rAZUL");
  EXPECT_EQ(p.FieldByName("Unidade").AsString(), "UN");  // same unit in both groups
  p.Next();
  EXPECT_EQ(p.FieldByName("Unidade").AsString(), "CX\r\nUN");
  EXPECT_EQ(p.FieldByName("Quantidade").AsString(), "2,00\r\n24,00");

  // NFC-e: the consumer text and the consultation address.
  nfe::TNFe c = printing::teste::NFCeAutorizada();
  c.Dest.CNPJCPF = "12345678909";
  c.Dest.xNome = "MARIA";
  c.Dest.EnderDest.xLgr = "Rua A";
  c.Dest.EnderDest.nro = "10";
  Preencher(c);
  EXPECT_EQ(Campo("Destinatario", "Consumidor"), "CONSUMIDOR CPF: 123.456.789-09 MARIA\rRua A, 10");
  EXPECT_EQ(Campo("Identificacao", "URL"), c.infNFeSupl->urlChave);
  EXPECT_EQ(Campo("Identificacao", "DEmi"), "10/05/2024 10:30:00");
  c.Dest = nfe::TDest();
  Preencher(c);
  EXPECT_EQ(Campo("Destinatario", "Consumidor"), "CONSUMIDOR NÃO IDENTIFICADO");
}

TEST_F(DanfeFR, TotaisFaturaPagamentosEObservacoes) {
  nfe::TNFe n = printing::teste::NotaAutorizada(1);
  n.pag.vTroco = 5;
  danfe.ExibeCampoDePagamento = nfe::eipQuadro;
  danfe.ImprimeTributos = printing::trbNenhum;
  Preencher(n);
  EXPECT_TRUE(T("CalculoImposto").FieldByName("VTotTrib").IsNull());
  EXPECT_DOUBLE_EQ(T("CalculoImposto").FieldByName("vTroco").AsFloat(), 5);
  EXPECT_DOUBLE_EQ(T("CalculoImposto").FieldByName("vTotPago").AsFloat(),
                   5 + n.Total.ICMSTot.vNF.ToDouble());
  db::TMemTable& pag = T("Pagamento");
  ASSERT_EQ(pag.RecordCount(), 2);
  pag.Last();
  EXPECT_EQ(pag.FieldByName("tPag").AsString(), "Troco R$");
  EXPECT_DOUBLE_EQ(pag.FieldByName("vPag").AsFloat(), 5);
  EXPECT_EQ(T("Fatura").RecordCount(), 0);  // layout 4.00 without nFat
  EXPECT_EQ(Campo("InformacoesAdicionais", "OBS"), "");
  EXPECT_EQ(T("InformacoesAdicionais").FieldByName("LinhasOBS").AsInteger(), 0);

  nfe::TNFe antiga = printing::teste::NotaAutorizada(1);
  antiga.infNFe.Versao = 3.10;
  antiga.Ide.indPag = nfe::ipPrazo;
  antiga.InfAdic.infCpl = "Uma linha só";
  antiga.Cobr.Dup.New().nDup = "001";
  danfe.ExibeCampoDuplicata = false;
  Preencher(antiga);
  ASSERT_EQ(T("Fatura").RecordCount(), 1);
  EXPECT_EQ(Campo("Fatura", "Pagamento"), "PAGAMENTO A PRAZO");
  EXPECT_EQ(T("Duplicatas").RecordCount(), 0);
  EXPECT_EQ(Campo("InformacoesAdicionais", "OBS"), "Uma linha só\r\n");
  EXPECT_EQ(T("InformacoesAdicionais").FieldByName("LinhasOBS").AsInteger(), 1);

  nfe::TNFe nfce = printing::teste::NFCeAutorizada();
  nfce.Total.ICMSTot.vTotTrib = 3;
  Preencher(nfce);
  EXPECT_DOUBLE_EQ(T("CalculoImposto").FieldByName("VTotTrib").AsFloat(), 3);
}

TEST_F(DanfeFR, EventosEInutilizacao) {
  nfe::TNFe n = printing::teste::NotaAutorizada();
  printing::teste::Carregar(componente, n);
  auto& cce = printing::teste::Evento(componente, n, dfe::teCCe);
  cce.InfEvento.detEvento.SetxCondUso("termos com: I - item|II - outro");
  cce.InfEvento.detEvento.xCorrecao = "linha 1|linha 2";
  printing::TRUViNFeFRClass& dm = danfe.DataModule();
  dm.Evento = &componente.EventoNFe();
  danfe.FIndexImpressaoEventosIndividual = 1;
  dm.CarregaDadosEventos();
  EXPECT_EQ(static_cast<int>(T("Eventos").FieldDefs().size()), 21);
  EXPECT_EQ(Campo("Eventos", "Modelo"), "55");
  EXPECT_EQ(Campo("Eventos", "Serie"), "001");
  EXPECT_EQ(Campo("Eventos", "Numero"), "000001234");
  EXPECT_EQ(Campo("Eventos", "MesAno"), "05/24");
  EXPECT_EQ(Campo("Eventos", "xCondUso"), "termos com:\r I - item|\rII - outro");
  EXPECT_EQ(Campo("Eventos", "xCorrecao"), "linha 1\rlinha 2");
  EXPECT_EQ(Campo("Eventos", "xJust"), "");
  EXPECT_EQ(T("Eventos").FieldByName("cOrgao").AsInteger(), 35);

  componente.EventoNFe().Evento().Clear();
  auto& ator = printing::teste::Evento(componente, n, dfe::teAtorInteressadoNFe);
  ator.InfEvento.detEvento.autXML.New().CNPJCPF = "12345678909";
  ator.InfEvento.detEvento.tpAutorizacao = nfe::taPermite;
  dm.CarregaDadosEventos();
  EXPECT_EQ(Campo("Eventos", "xJust"), "CPF: 12345678909 - Tipo Autorização: 1");
  componente.EventoNFe().Evento().Clear();
  printing::teste::Evento(componente, n);
  dm.CarregaDadosEventos();
  EXPECT_EQ(Campo("Eventos", "xJust"), "Cancelamento por erro de digitacao do pedido");

  nfe::TRetInutNFe r;
  r.tpAmb = dfe::taHomologacao;
  r.cUF = 35;
  r.CNPJ = "11222333000181";
  r.Id = "ID35241122233300018155001000000010000000012";
  dm.Inutilizacao = &r;
  dm.CarregaDadosInutilizacao();
  EXPECT_EQ(Campo("Inutilizacao", "TpAmb"), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  EXPECT_EQ(Campo("Inutilizacao", "cUF"), "SP");
  EXPECT_EQ(Campo("Inutilizacao", "CNPJ"), "11.222.333/0001-81");
  EXPECT_EQ(Campo("Inutilizacao", "ID"), "35241122233300018155001000000010000000012");
  r.cUF = 53;
  dm.CarregaDadosInutilizacao();
  EXPECT_EQ(Campo("Inutilizacao", "cUF"), "DF");
}

TEST_F(DanfeFR, UmPdfPorNotaComONomeDaChave) {
  const nfe::TNFe& a = printing::teste::Carregar(componente, printing::teste::NotaAutorizada(3, 1001));
  const nfe::TNFe& b = printing::teste::Carregar(componente, printing::teste::NotaAutorizada(40, 1002));
  componente.NotasFiscais().ImprimirPDF();  // the component's request reaches the template engine
  const std::string pa = dir.Path() + "/pdf/" + dfe::ChaveSemPrefixo(a.infNFe.ID) + "-nfe.pdf";
  const std::string pb = dir.Path() + "/pdf/" + dfe::ChaveSemPrefixo(b.infNFe.ID) + "-nfe.pdf";
  EXPECT_TRUE(rtl::FileExists(pa));
  EXPECT_EQ(danfe.ArquivoPDF(), pb);
  EXPECT_EQ(danfe.FIndexImpressaoIndividual, 2);

  const std::string texto = printing::teste::PdfTexto(pb);
  for (const char* esperado : {"DANFE", "EMPRESA DE TESTES LTDA", "CLIENTE DE TESTES SA", "Nº 000.001.002",
                               "FOLHA 1/2", "PRODUTO DE TESTE 40", "VENDA DE MERCADORIA",
                               "135240000012345 10/05/2024 10:31:05"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;
  EXPECT_NE(texto.find(dfe::SepararChaveEmBlocos(b.infNFe.ID)), std::string::npos);
  const std::string info = printing::teste::PdfInfo(pb);
  EXPECT_NE(info.find("Title:           Nota Fiscal Eletrônica"), std::string::npos) << info;
  EXPECT_NE(info.find("Keywords:        Nota Fiscal Eletrônica"), std::string::npos);
  EXPECT_NE(info.find("Pages:           2"), std::string::npos);
  EXPECT_EQ(printing::teste::PdfFontes(pb).find(" no "), std::string::npos);
  EXPECT_NE(printing::teste::CodigosNaPagina(pb).find("CODE-128:" + dfe::ChaveSemPrefixo(b.infNFe.ID)),
            std::string::npos);

  // One given name: the second note does not replace the first.
  danfe.SetNomeDocumento("nota.pdf");
  componente.NotasFiscais().ImprimirPDF();
  EXPECT_TRUE(rtl::FileExists(dir.Path() + "/pdf/nota.pdf"));
  EXPECT_EQ(danfe.ArquivoPDF(), dir.Path() + "/pdf/nota-2.pdf");

  rtl::TMemoryStream stream;
  danfe.ImprimirDANFEPDF(stream, &a);
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadAll().substr(0, 5), "%PDF-");
}

TEST_F(DanfeFR, CanceladoNCFeA4EEventos) {
  nfe::TNFe n = printing::teste::NotaAutorizada(2);
  danfe.SetNomeDocumento("cancelada.pdf");
  danfe.ImprimirDANFECancelado(&n);  // previewed: the desktop gets the PDF
  EXPECT_FALSE(danfe.Cancelada);
  ASSERT_EQ(tela.OpenedDocuments().size(), 1u);
  const std::string previa = tela.OpenedDocuments()[0];
  const std::string texto = printing::teste::PdfTexto(previa);
  EXPECT_NE(texto.find("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"), std::string::npos);
  EXPECT_EQ(Campo("Parametros", "Mensagem0"), "NFE CANCELADA\r\n");

  // The NFC-e on A4: the QR picture is the note's QR code.
  danfe.FastFile() = Modelo("DANFeNFCeA4.fr3");
  danfe.SetNomeDocumento("nfce.pdf");
  nfe::TNFe c = printing::teste::NFCeAutorizada();
  c.Ide.tpImp = dfe::tiNFCe;
  danfe.ImprimirDANFEPDF(&c);
  const std::string codigos = printing::teste::CodigosNaPagina(danfe.ArquivoPDF());
  EXPECT_NE(codigos.find("QR-Code:" + c.infNFeSupl->qrCode), std::string::npos) << codigos;
  EXPECT_NE(printing::teste::PdfTexto(danfe.ArquivoPDF()).find("CONSUMIDOR NÃO IDENTIFICADO"),
            std::string::npos);

  // Three events: three PDFs named after their Ids, the event index back at 0.
  danfe.SetNomeDocumento("");
  danfe.SetNomeDocumento(" ");
  printing::TRUViNFeDANFEFR limpo;
  limpo.SetRUViNFe(&componente);
  limpo.FastFileEvento() = Modelo("EVENTOS.fr3");
  limpo.SetPathPDF(dir.Path() + "/eventos/");
  printing::teste::Carregar(componente, n);
  for (int s = 1; s <= 3; ++s) printing::teste::Evento(componente, n, dfe::teCancelamento, s);
  componente.SetDANFE(&limpo);
  componente.ImprimirEventoPDF();
  EXPECT_EQ(limpo.FIndexImpressaoEventosIndividual, 0);
  int pdfs = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string id = dfe::ChaveSemPrefixo(componente.EventoNFe().Evento().Items(i).InfEvento.id);
    pdfs += rtl::FileExists(dir.Path() + "/eventos/" + id + "-procEventoNFe.pdf");
  }
  EXPECT_EQ(pdfs, 3);
  const std::string evento = printing::teste::PdfTexto(limpo.ArquivoPDF());
  EXPECT_NE(evento.find("JUSTIFICATIVA"), std::string::npos);
  EXPECT_NE(evento.find("CLIENTE DE TESTES SA"), std::string::npos);  // the note was found
  EXPECT_NE(printing::teste::CodigosNaPagina(limpo.ArquivoPDF()).find("CODE-128:" + dfe::ChaveSemPrefixo(n.infNFe.ID)),
            std::string::npos);

  // Printing every event previews one job with all of them.
  componente.ImprimirEvento();
  ASSERT_EQ(tela.OpenedDocuments().size(), 2u);
  EXPECT_NE(printing::teste::PdfInfo(tela.OpenedDocuments()[1]).find("Pages:           3"), std::string::npos);
}

TEST_F(DanfeFR, InutilizacaoEModeloDoTexto) {
  nfe::TinutNFe& inut = componente.InutNFe();
  inut.ID = "ID35241122233300018165001000000010000000012";
  inut.RetInutNFe.cStat = 102;
  inut.RetInutNFe.xMotivo = "Inutilizacao de numero homologado";
  inut.RetInutNFe.xJust = "Falha de sequência";
  inut.RetInutNFe.nNFIni = 10;
  inut.RetInutNFe.nNFFin = 12;
  componente.ImprimirInutilizacaoPDF();
  EXPECT_EQ(danfe.ArquivoPDF(),
            dir.Path() + "/pdf/35241122233300018165001000000010000000012-procInutNFe.pdf");
  const std::string texto = printing::teste::PdfTexto(danfe.ArquivoPDF());
  EXPECT_NE(texto.find("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), std::string::npos);
  EXPECT_NE(texto.find("Falha de sequência"), std::string::npos);

  // A template given as its own text.
  danfe.FastFile() = R"(<Relatorio><Pagina><Banda Tipo="Titulo" Altura="10">
      <Texto L="100" A="5">Nota [Identificacao."NNF"] de [Emitente."XNome"]</Texto></Banda></Pagina></Relatorio>)";
  nfe::TNFe n = printing::teste::NotaAutorizada(1);
  danfe.SetNomeDocumento("texto.pdf");
  danfe.ImprimirDANFEPDF(&n);
  EXPECT_NE(printing::teste::PdfTexto(danfe.ArquivoPDF()).find("Nota 000.001.234 de EMPRESA DE TESTES LTDA"),
            std::string::npos);
  EXPECT_TRUE(danfe.DataModule().frxReport().FileName.empty() ||
              danfe.DataModule().frxReport().FileName == "texto.pdf");
}

TEST_F(DanfeFR, Recusas) {
  nfe::TNFe n = printing::teste::NotaAutorizada(1);
  struct Caso {
    const char* nome;
    std::function<void()> chamada;
    std::string erro;
  };
  const Caso casos[] = {
      {"DANFE vazio", [&] { danfe.FastFile() = " "; danfe.ImprimirDANFE(&n); },
       "Caminho do arquivo de impressão do DANFE não assinalado."},
      {"DANFE ausente", [&] { danfe.FastFile() = "Report\\Falta.FR3"; danfe.ImprimirDANFE(&n); },
       "Caminho do arquivo de impressão do DANFE \"Report\\Falta.FR3\" inválido."},
      {"inutilização vazia", [&] { danfe.FastFileInutilizacao() = ""; danfe.ImprimirINUTILIZACAO(nullptr); },
       "Caminho do arquivo de impressão de INUTILIZAÇÃO não assinalado."},
      {"evento ausente", [&] { danfe.FastFileEvento() = "x.fr3"; danfe.ImprimirEVENTO(&n); },
       "Caminho do arquivo de impressão do EVENTO \"x.fr3\" inválido."},
      {"resumido em PDF", [&] { danfe.ImprimirDANFEResumidoPDF(&n); },
       "ImprimirDANFEResumidoPDF não implementado em: TRUViNFeDANFEFR"},
      {"sem componente", [&] {
         danfe.FastFile() = Modelo("DANFeRetrato.fr3");
         danfe.SetRUViNFe(nullptr);
         danfe.ImprimirDANFE(nullptr);
       },
       "Propriedade RUViNFe não assinalada."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      c.chamada();
      FAIL() << "aceitou";
    } catch (const dfe::ERUViDFeException& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
  }
  EXPECT_TRUE(tela.OpenedDocuments().empty());
}

}  // namespace
