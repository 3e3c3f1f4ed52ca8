// The console form itself: the buttons its callers leave enabled by Tag, model and letter,
// the automatic first action, one action at a time, the answer file, the keys, the actions
// of later modules that refuse loudly, and the invoice send dispatch that opens it.
#include "emission/console/enviar_nota_eletronica.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dados_nfe.h"
#include "emission/console/tests/console_teste.h"
#include "emission/envia_nota_eletronica.h"
#include "emission/nota_fiscal.h"
#include "common/sql.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"

namespace {

using emission::TForm_EnviarNotaEletronica;

class EnviarNotaEletronicaDb : public qvtest::TConsoleTest {};

TEST_F(EnviarNotaEletronicaDb, BotoesPorTagModeloECarta) {
  struct Caso {
    const char* nome;
    int tag, modelo, carta;
    bool enviar, consultarXML, inutilizar, xml, protocolo, pdf, analise, cce, status, chave;
  };
  const Caso kCasos[] = {
      {"NF-e", 2, 2, 0, true, true, true, true, false, false, true, false, true, true},
      {"NFC-e", 2, 4, 0, true, true, true, true, false, true, false, false, true, true},
      {"sem Tag 2", 0, 2, 0, false, false, false, false, false, false, true, false, true, true},
      {"carta de correção", 2, 0, 5, false, false, false, false, false, false, false, true, true,
       false},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    auto f = NovoConsole();
    f->Tag = c.tag;
    f->modelo_nota = c.modelo;
    f->carta = c.carta;
    f->FormShow();
    EXPECT_EQ(f->btnCriarEnviar.Enabled(), c.enviar);
    EXPECT_EQ(f->btnConsultar.Enabled(), c.consultarXML);
    EXPECT_EQ(f->btnInutilizar.Enabled(), c.inutilizar);
    EXPECT_EQ(f->btnGerarXMLNFe.Enabled(), c.xml);
    EXPECT_EQ(f->btnAdicionarProtNFe.Enabled(), c.protocolo);
    EXPECT_EQ(f->btnGerarPDF.Enabled(), c.pdf);
    EXPECT_EQ(f->btnGerarXMLAnalise.Enabled(), c.analise);
    EXPECT_EQ(f->btnEnviarCCe.Enabled(), c.cce);
    EXPECT_EQ(f->btnStatusServ.Enabled(), c.status);
    EXPECT_EQ(f->ChaveHabilitada, c.chave);
    EXPECT_TRUE(f->Button1.Enabled());
  }
}

TEST_F(EnviarNotaEletronicaDb, AcaoAutomaticaUmaVez) {
  // A letter's automatic printing runs while the console is shown: one not yet registered
  // says so.
  Sql("insert into cartacorrecao (codigo, nota, status) values (3, 200, 'A')");
  auto carta = NovoConsole();
  carta->carta = 3;
  carta->modelo_nota = 0;
  carta->AutoAcao = "imprimir";
  carta->FormShow();
  EXPECT_EQ(ui_.Shown().back().Text, "Carta de correção ainda não enviada!");

  // With both automatic flags only the send runs (the voiding would lock the buttons), once;
  // here it stops at the build, before anything is sent.
  Sql("update items_nota set origem_mercadoria = '' where codigo = 901");
  auto f = NovoConsole();
  f->enviardireto = true;
  f->inutilizardireto = true;
  f->FormShow();
  f->FormActivate();
  EXPECT_TRUE(f->Panel3Habilitado);
  const std::string painel = f->lerronota.Caption();
  f->lerronota.SetCaption("");
  f->FormActivate();
  EXPECT_EQ(f->lerronota.Caption(), "");
  EXPECT_EQ(painel, "Erro ao preparar dados da nota para envio!");
  EXPECT_FALSE(f->enviardireto);
}

TEST_F(EnviarNotaEletronicaDb, UmaAcaoDeCadaVez) {
  auto f = NovoConsole();
  std::vector<int> ordem;
  f->Executa([&] {
    ordem.push_back(1);
    // A click and the closing timer that arrive meanwhile wait for this action.
    f->Executa([&] { ordem.push_back(2); });
    f->Timer1Timer();
    EXPECT_FALSE(f->Fechado());
    ordem.push_back(3);
  });
  EXPECT_EQ(ordem, (std::vector<int>{1, 3}));
  EXPECT_TRUE(f->Fechado());  // the close waited, then came first: nothing more runs
}

TEST_F(EnviarNotaEletronicaDb, RespostasSobrescrevemOMesmoTemp) {
  auto f = NovoConsole();
  f->FormShow();
  f->MemoResp.Add("<a>primeira</a>");
  f->MostrarXMLResposta(f->MemoResp, f->WBResposta);
  const std::string arquivo = f->WBResposta;
  EXPECT_EQ(arquivo, Pasta() + "NFe/Logs/temp.xml");
  f->MemoResp.Clear();
  f->MemoResp.Add("<b>segunda</b>");
  f->MostrarXMLResposta(f->MemoResp, f->WBResposta);
  EXPECT_EQ(f->WBResposta, arquivo);
  EXPECT_EQ(qvtest::ReadFile(arquivo).find("primeira"), std::string::npos);
  EXPECT_NE(qvtest::ReadFile(arquivo).find("segunda"), std::string::npos);
}

TEST_F(EnviarNotaEletronicaDb, EscFechaPainelDepoisOConsole) {
  auto f = NovoConsole();
  f->FormShow();
  f->panelenviando.Visible = true;
  f->FormKeyDown(27, false);
  EXPECT_FALSE(f->panelenviando.Visible);
  EXPECT_FALSE(f->Fechado());
  f->FormKeyDown(27, false);
  EXPECT_TRUE(f->Fechado());
  // The company's datasets go with the console.
  EXPECT_FALSE(M().qparametros.Active());
}

TEST_F(EnviarNotaEletronicaDb, ManualAindaRecusa) {
  auto f = NovoConsole();
  f->FormShow();
  f->ManualdoSistema1Click();
  EXPECT_EQ(ui_.Shown().back().Text, emission::TextoNaoDisponivel("Manual do sistema"));
}

// The period's manifests go to the accountant's folder by key (by code without one), the
// stored signed text as it was, and with the PDF option each its DAMDFE.
TEST_F(EnviarNotaEletronicaDb, ManifestosDoPeriodoPelaChave) {
  // A signed and authorised road manifest, as the table keeps it.
  mdfe::TRUViMDFe componente;
  mdfe::TConfiguracoesMDFe& cfg = componente.Configuracoes();
  cfg.Geral().SetSSLLib(dfe::libOpenSSL);
  cfg.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  cfg.Certificados().SetSenha(qvtest::kPkiPassword);
  cfg.WebServices().SetUF("SP");
  cfg.WebServices().SetAmbiente(dfe::taHomologacao);
  cfg.Arquivos().SetSalvar(false);
  mdfe::TManifesto& m = componente.Manifestos().Add();
  mdfe::exemplos::PreencherRodo(m.MDFe());
  m.MDFe().emit.CNPJCPF = "12345678000195";  // the test certificate's
  m.Assinar();
  nfe::TProcDFe& p = m.MDFe().procMDFe;
  p.tpAmb = dfe::taHomologacao;
  p.chDFe = m.NumID();
  p.nProt = "935250000000001";
  p.digVal = m.MDFe().signature.DigestValue;
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso do MDF-e";
  const std::string xml = rtl::Trim(m.GerarXML());
  const std::string chave = m.NumID();
  ASSERT_EQ(chave.size(), 44u);
  const struct {
    int codigo;
    const char* status;
    std::string chave;
    const char* data;
  } kLinhas[] = {{5, "A", chave, "2025-01-16"},
                 {6, "A", "", "2025-01-17"},        // no key: by its code
                 {7, "C", chave, "2025-01-17"},     // cancelled: left out
                 {8, "A", "x", "2025-02-01"}};      // outside the period
  for (const auto& l : kLinhas)
    common::ExecutaSQL("insert into manifesto (codigo, empresa, status, chave, xml, dataemissao) "
                       "values (:codigo, 1, :status, nullif(:chave, ''), :xml, :data)",
                       "E",
                       {{"codigo", l.codigo}, {"status", std::string(l.status)},
                        {"chave", l.chave}, {"xml", xml}, {"data", std::string(l.data)}});
  auto f = NovoConsole();
  f->FormShow();
  const std::string pasta = Pasta() + "contabilidade/";
  f->cfg.diretorio = pasta;
  f->contab.RadioGroup2 = 7;  // "MDFe"
  f->contab.situacao = 1;     // "Menos Canceladas"
  f->contab.data1 = rtl::EncodeDate(2025, 1, 1);
  f->contab.data2 = rtl::EncodeDate(2025, 1, 31);
  ui_.QueueAnswer(ui::mrYes);
  f->Button4Click();
  EXPECT_EQ(ui_.Shown().back().Text, "XML geradas com sucesso!");
  for (const std::string& nome : {chave, std::string("6")}) {
    SCOPED_TRACE(nome);
    const std::string salvo = qvtest::ReadFile(pasta + nome + "-MDFe.xml");
    EXPECT_NE(salvo.find("<Signature"), std::string::npos);
    EXPECT_NE(salvo.find(xml.substr(xml.find("<infMDFe"), 200)), std::string::npos);
  }
  EXPECT_FALSE(rtl::FileExists(pasta + "x-MDFe.xml"));

  f->contab.CheckBox2 = true;  // with the PDF, on the template the program ships
  rtl::ForceDirectories(Pasta() + "Report");
  rtl::WriteFileBytes(Pasta() + "Report/DAMDFe_Retrato.fr3",
                      qvtest::ReadFile(std::string(QV_MDFE_REPORT_DIR) + "/DAMDFe_Retrato.fr3"));
  ui_.QueueAnswer(ui::mrYes);
  f->Button4Click();
  EXPECT_EQ(ui_.Shown().back().Text, "XML e PDF geradas com sucesso!");
  const std::string pdf = qvtest::ReadFile(pasta + chave + "-mdfe.pdf");
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  // The XML saved with the PDF is still the stored text.
  EXPECT_NE(qvtest::ReadFile(pasta + chave + "-MDFe.xml").find(xml.substr(xml.find("<infMDFe"), 200)),
            std::string::npos);

  // A missing template stops the export at its manifest, naming the path.
  rtl::DeleteFile(Pasta() + "Report/DAMDFe_Retrato.fr3");
  ui_.QueueAnswer(ui::mrYes);
  f->Button4Click();
  EXPECT_EQ(ui_.Shown().back().Text,
            "Erro ao gerar o XML/PDF dos manifestos. Erro no manifesto 5 erro: Caminho do "
            "arquivo de impressão do DAMDFe \"" + Pasta() + "Report/DAMDFe_Retrato.fr3\" inválido.");
}

// The XML of an unsent note: built, signed, saved and shown, stored in the row when the
// operator agrees; a note that has its XML already only says so.
TEST_F(EnviarNotaEletronicaDb, XMLDaNotaNaoEnviada) {
  auto f = NovoConsole();
  f->FormShow();
  ui_.QueueAnswer(ui::mrYes);
  f->btnGerarXMLNFeClick();
  EXPECT_EQ(ui_.Shown().back().Caption, "Importar o arquivo XML para nota");
  const std::string xml = Coluna("nfe_xml");
  const std::string id = xml.substr(xml.find("Id=\"NFe") + 4, 47);
  EXPECT_NE(xml.find("<Signature"), std::string::npos);
  EXPECT_NE(qvtest::ReadFile(Pasta() + "NFe/Logs/" + id + "-NFe.xml").find("<Signature"),
            std::string::npos);
  EXPECT_NE(f->MemoResp.Lines().Text().find(id), std::string::npos);
  EXPECT_EQ(Coluna("nota"), "1");
  EXPECT_FALSE(ui_.WaitOpen());

  f->btnGerarXMLNFeClick();
  EXPECT_EQ(ui_.Shown().back().Text,
            "A nota já possui XML, para visualizar utilize o botão Mostrar XML gravada");
  EXPECT_EQ(Coluna("nfe_xml"), xml);
}

TEST_F(EnviarNotaEletronicaDb, DespachoAbreOConsoleRegistrado) {
  // The console behind the dispatch, prepared as the invoice model's send prepares it.
  struct TComplementos : emission::IComplementosConsole {
    bool MostraModal(TForm_EnviarNotaEletronica& f) override {
      tag = f.Tag;
      modelo = f.modelo_nota;
      enviardireto = f.enviardireto;
      codigo = f.codigo.Text();
      cpfcnpj = f._cpfcnpj;
      movimento = f.movimento;
      return true;
    }
    int tag = 0, modelo = 0, movimento = 0;
    bool enviardireto = false;
    std::string codigo, cpfcnpj;
  } complementos;
  emission::TConsoleNotaEletronica console(&complementos, Pasta());
  emission::RegistraConsoleNotaEletronica(&console);
  const emission::TNotaFiscal gerador(600, 0, "52998224725", "", 1);
  emission::enviaNotaEletronica(gerador, 600, 2, "200", true, false);
  emission::RegistraConsoleNotaEletronica(nullptr);
  EXPECT_EQ(M()._cod_nota, "200");
  EXPECT_EQ(complementos.tag, 2);
  EXPECT_EQ(complementos.modelo, 2);
  EXPECT_TRUE(complementos.enviardireto);
  EXPECT_EQ(complementos.codigo, "200");
  EXPECT_EQ(complementos.cpfcnpj, "52998224725");
  EXPECT_EQ(complementos.movimento, 600);
  EXPECT_THROW(emission::enviaNotaEletronica(gerador, 600, 2, "200", true, false),
               rtl::Exception);
}

}  // namespace
