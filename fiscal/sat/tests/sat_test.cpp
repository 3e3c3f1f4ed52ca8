// The SAT component against the emulated device library (tests/sat_emulador.c), bound at run
// time like a vendor's shared object.
#include "fiscal/sat/sat.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "fiscal/core/dfe_mail.h"
#include "fiscal/sat/sat_dinamico.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace {

using namespace sat;

// The emulator's script, through the handle the test keeps open (so its state outlives the
// component's own dlclose).
class TEmulador {
public:
  explicit TEmulador(const char* caminho) : h_(dlopen(caminho, RTLD_NOW)) {
    if (h_) f_ = reinterpret_cast<F>(dlsym(h_, "EmuladorConfigurar"));
    Configurar("reiniciar", "");
  }
  ~TEmulador() {
    if (h_) dlclose(h_);
  }
  void Configurar(const char* chave, const char* valor) {
    if (f_) f_(chave, valor);
  }

private:
  using F = void (*)(const char*, const char*);
  void* h_;
  F f_ = nullptr;
};

std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const ERUViSATErro& e) {
    return e.what();
  }
  return "(nada)";
}

class SATDispositivo : public ::testing::Test {
protected:
  void SetUp() override {
    sat_.SetModelo(satDinamico_cdecl);
    sat_.SetNomeDLL(QV_SAT_EMULADOR);
    emulador_.Configurar("codigoDeAtivacao", "S3GR3D0-AT1V");
    sat_.OnGetcodigoDeAtivacao = [](std::string& c) { c = "S3GR3D0-AT1V"; };
    sat_.OnGetsignAC = [](std::string& c) { c = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"; };
    sat_.ArqLOG = dir_.File("sat.log");
    TRUViSATConfig& c = sat_.Config();
    c.ide_CNPJ = "16716114000172";
    c.ide_numeroCaixa = 1;
    c.emit_CNPJ = "11444777000161";
    c.emit_IE = "111111111111";
    c.emit_cRegTrib = dfe::RTRegimeNormal;
    c.emit_cRegTribISSQN = dfe::RTISSNenhum;
    TRUViSATConfigArquivos& a = sat_.ConfigArquivos();
    a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
    a.SepararPorCNPJ = a.SepararPorModelo = a.SepararPorAno = true;
    a.SetSepararPorDia(true);
    a.SetPastaCFeVenda(dir_.File("Vendas"));
    a.SetPastaCFeCancelamento(dir_.File("Cancelamentos"));
    a.SetPastaEnvio(dir_.File("Enviado"));
  }

  void Venda() {
    sat_.InicializaCFe();
    TCFe& c = sat_.CFe();
    c.Dest.CNPJCPF = "12345678909";
    TDetCollectionItem& d = c.Det.New();
    d.nItem = 1;
    d.Prod.cProd = "001";
    d.Prod.xProd = "Cafe <corte> 500 g";
    d.Prod.NCM = "09012100";
    d.Prod.CFOP = "5102";
    d.Prod.uCom = "UN";
    d.Prod.qCom = 1;
    d.Prod.vUnCom = 12.5;
    d.Imposto.ICMS.CST = dfe::cst00;
    d.Imposto.ICMS.pICMS = 18;
    TMPCollectionItem& mp = c.Pagto.New();
    mp.vMP = 12.5;
  }

  std::string Log() { return rtl::FileExists(sat_.ArqLOG) ? qvtest::ReadFile(sat_.ArqLOG) : ""; }

  qvtest::TTempDir dir_;
  TEmulador emulador_{QV_SAT_EMULADOR};
  TRUViSAT sat_;
};

TEST_F(SATDispositivo, CicloDeVidaEComandoSemInicializar) {
  EXPECT_EQ(Mensagem([&] { sat_.ConsultarSAT(); }), "RUViSAT não foi inicializado corretamente");
  sat_.DesInicializar();  // nothing
  sat_.Inicializar();
  sat_.Inicializar();  // nothing
  EXPECT_TRUE(sat_.Inicializado());
  EXPECT_EQ(Mensagem([&] { sat_.SetModelo(satDinamico_stdcall); }),
            "Não é possível mudar o Modelo com o SAT Inicializado");
  sat_.ConsultarSAT();
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 8000);
  sat_.DesInicializar();
  EXPECT_FALSE(static_cast<TRUViSATDinamico_cdecl&>(sat_.SAT()).AlgumaFuncaoCarregada());
  sat_.Inicializar();  // binds again
  const std::string resposta = sat_.ConsultarSAT();
  EXPECT_EQ(resposta.substr(0, resposta.find('|')), std::to_string(sat_.numeroSessao()));
  const std::string log = Log();
  EXPECT_NE(log.find("RUViSAT.Inicializado"), std::string::npos);
  EXPECT_NE(log.find(" - Comando: ConsultarSAT"), std::string::npos);
  EXPECT_NE(log.find("RUViSAT.DesInicializado"), std::string::npos);
}

TEST_F(SATDispositivo, VendaECancelamentoSalvosPorCNPJModeloEData) {
  sat_.Inicializar();
  Venda();
  sat_.EnviarDadosVenda();
  ASSERT_EQ(sat_.Resposta().codigoDeRetorno, 6000) << sat_.RespostaComando();
  const std::string chave = sat_.CFe().infCFe.ID;
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(sat_.CFe().ide.nserieSAT, 900001234);
  EXPECT_EQ(sat_.CFe().Total.vCFe.ToDouble(), 12.5);
  EXPECT_EQ(sat_.CFe().Emit.xNome, "Mercado Emulado Ltda");
  const std::string arquivo =
      dir_.File("Vendas/11444777000161/CFe/2024/01/31/AD" + chave + ".xml");
  ASSERT_TRUE(rtl::FileExists(arquivo));
  TCFe lido;
  lido.LoadFromFile(arquivo);
  EXPECT_EQ(lido.infCFe.ID, chave);
  EXPECT_EQ(lido.Det.Items(0).Prod.xProd, "Cafe <corte> 500 g");
  EXPECT_EQ(rtl::FindFiles(dir_.File("Enviado"), "*-env.xml", true).size(), 1u);
  const std::string enviado = qvtest::ReadFile(rtl::FindFiles(dir_.File("Enviado"), "*-env.xml", true)[0]);
  EXPECT_EQ(enviado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

  sat_.CancelarUltimaVenda();
  ASSERT_EQ(sat_.Resposta().codigoDeRetorno, 7000) << sat_.RespostaComando();
  EXPECT_EQ(sat_.CFeCanc().infCFe.chCanc, "CFe" + chave);
  const std::string idCanc = sat_.CFeCanc().infCFe.ID;
  ASSERT_EQ(idCanc.size(), 44u);
  EXPECT_TRUE(rtl::FileExists(dir_.File("Cancelamentos/11444777000161/CFe/2024/01/31/ADC" + idCanc + ".xml")));
  EXPECT_EQ(Log().find("S3GR3D0-AT1V"), std::string::npos);  // the activation code is never logged
}

TEST_F(SATDispositivo, StatusOperacionalEVersaoDoLayout) {
  sat_.Config().infCFe_versaoDadosEnt = 0;
  sat_.Inicializar();  // asks the device
  EXPECT_DOUBLE_EQ(sat_.Config().infCFe_versaoDadosEnt, 0.07);
  const TRUViSATStatus& s = sat_.Status();
  EXPECT_EQ(s.NSERIE, "900001234");
  EXPECT_EQ(s.NIVEL_BATERIA, batMEDIO);
  EXPECT_EQ(s.STATUS_LAN, lanCONECTADO);
  EXPECT_EQ(s.LISTA_FINAL, "35240111111111111111599000012340001230000001");  // 28 fields
  EXPECT_EQ(s.ESTADO_OPERACAO, opBLOQUEIO_CONTRIBUINTE);
  EXPECT_DOUBLE_EQ(s.CERT_VENCIMENTO, rtl::EncodeDateTime(2028, 1, 1, 0, 0, 0, 0));  // time parts 0
  EXPECT_EQ(sat_.Rede().lanIP, "10.0.0.2");
  EXPECT_EQ(sat_.Rede().lanDNS2, "8.8.4.4");
  EXPECT_EQ(Mensagem([&] { sat_.VerificarVersaoSAT(0.08); }),
            "VerificarVersaoSAT: SAT não suporta a versão [0.08]");
}

TEST_F(SATDispositivo, SessaoDivergenteRecuperadaOuRecusada) {
  sat_.Inicializar();
  // Validation off: the other session is logged and the answer used.
  emulador_.Configurar("divergir", "1");
  sat_.ConsultarSAT();
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 8000);
  EXPECT_NE(Log().find("ERRO: Sessao retornada pelo SAT ["), std::string::npos);

  sat_.ValidarNumeroSessaoResposta = true;
  sat_.NumeroTentativasValidarSessao = 1;
  emulador_.Configurar("divergir", "1");
  Venda();
  const std::string resposta = sat_.EnviarDadosVenda();
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 6000);
  EXPECT_EQ(resposta, sat_.Resposta().RetornoStr());  // the text Resposta was parsed from
  EXPECT_EQ(sat_.CFe().infCFe.ID.size(), 44u);
  EXPECT_NE(Log().find("recuperada com sucesso"), std::string::npos);
  EXPECT_NE(Log().find("   Consultando Sessao ["), std::string::npos);

  emulador_.Configurar("divergir", "2");
  const std::string m = Mensagem([&] { sat_.ConsultarSAT(); });
  EXPECT_EQ(m.rfind("ERRO: Sessao retornada pelo SAT [", 0), 0u) << m;
  EXPECT_NE(m.find("], diferente da enviada ["), std::string::npos);
  EXPECT_FALSE(sat_.AguardandoResposta());
  sat_.ConsultarSAT();  // the component is usable again
}

TEST_F(SATDispositivo, OcupadoFalhaEGanchos) {
  sat_.Inicializar();
  // A command while another waits for its answer.
  sat_.OnConsultaStatusOperacional = [&](std::string&) { sat_.ConsultarSAT(); };
  const std::string m = Mensagem([&] { sat_.ConsultarStatusOperacional(); });
  EXPECT_EQ(m.rfind("SAT ocupado!\r\nAguardando resposta da sessão ", 0), 0u) << m;
  EXPECT_FALSE(sat_.AguardandoResposta());
  sat_.OnConsultaStatusOperacional = nullptr;

  // The device busy or refusing: answer codes, not errors.
  emulador_.Configurar("ocupado", "1");
  Venda();
  sat_.EnviarDadosVenda();
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 6098);
  EXPECT_TRUE(sat_.CFe().infCFe.ID.empty());
  emulador_.Configurar("falhar", "1");
  sat_.EnviarDadosVenda();
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 6010);

  // Blank data: refused before any session is drawn, nothing logged for it.
  const std::string antes = Log();
  EXPECT_EQ(Mensagem([&] { sat_.EnviarDadosVenda("  \r\n "); }),
            "Parâmetro: \"dadosVenda\" não informado");
  EXPECT_EQ(Log(), antes);

  // A hook's answer takes the driver's place; a key that is not 44 digits never names a file.
  sat_.OnEnviarDadosVenda = [](const std::string&, std::string& r) {
    r = "77|06000|0000|ok|||" +
        rtl::EncodeBase64("<CFe><infCFe Id=\"CFe../../../tmp/x\"><ide><dEmi>20240131</dEmi></ide></infCFe></CFe>");
  };
  sat_.OnGetNumeroSessao = [](int& n) { n = 77; };
  EXPECT_NE(Mensagem([&] { sat_.EnviarDadosVenda("<CFe/>"); }).find("44 dígitos"), std::string::npos);
  EXPECT_EQ(sat_.numeroSessao(), 77);
}

TEST_F(SATDispositivo, BibliotecasIncompletasEAusentes) {
  TEmulador semLogs(QV_SAT_EMULADOR_SEM_LOGS);
  sat_.SetNomeDLL(QV_SAT_EMULADOR_SEM_LOGS);
  EXPECT_EQ(Mensagem([&] { sat_.Inicializar(); }),
            std::string("Erro ao carregar a função: ExtrairLogs na Biblioteca: ") + QV_SAT_EMULADOR_SEM_LOGS);
  EXPECT_FALSE(sat_.Inicializado());
  EXPECT_FALSE(static_cast<TRUViSATDinamico_cdecl&>(sat_.SAT()).AlgumaFuncaoCarregada());

  TEmulador semUltima(QV_SAT_EMULADOR_SEM_ULTIMA);
  sat_.SetNomeDLL(QV_SAT_EMULADOR_SEM_ULTIMA);
  sat_.Inicializar();
  EXPECT_EQ(Mensagem([&] { sat_.ConsultarUltimaSessaoFiscal(); }),
            std::string("Erro ao carregar a função: ConsultarUltimaSessaoFiscal na Biblioteca: ") +
                QV_SAT_EMULADOR_SEM_ULTIMA);
  sat_.DesInicializar();

  sat_.SetNomeDLL(dir_.File("nada/libsat.so"));
  EXPECT_EQ(Mensagem([&] { sat_.Inicializar(); }), "Arquivo não encontrado: " + dir_.File("nada/libsat.so"));
  sat_.SetNomeDLL("");
  EXPECT_NE(Mensagem([&] { sat_.Inicializar(); }).find("NOME_DLL"), std::string::npos);
}

TEST_F(SATDispositivo, LogsDoDispositivoCodigoDeAtivacaoERede) {
  sat_.Inicializar();
  sat_.ExtrairLogs(dir_.File("device.log"));
  EXPECT_NE(qvtest::ReadFile(dir_.File("device.log")).find("Venda emitida"), std::string::npos);
  EXPECT_EQ(Mensagem([&] { sat_.ExtrairLogs(std::string()); }), "Nome para Arquivo de Log não especificado");

  sat_.TrocarCodigoDeAtivacao("", 1, "87654321");  // the configured code goes in its place
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 18000);
  sat_.OnGetcodigoDeAtivacao = [](std::string& c) { c = "87654321"; };
  sat_.ExtrairLogs(dir_.File("vazio.log"));
  sat_.OnGetcodigoDeAtivacao = [](std::string& c) { c = "errado"; };
  sat_.ExtrairLogs(dir_.File("vazio.log"));  // another code: an empty file
  EXPECT_EQ(qvtest::ReadFile(dir_.File("vazio.log")), "");
  sat_.OnGetcodigoDeAtivacao = [](std::string& c) { c = "87654321"; };

  sat_.ConfigurarInterfaceDeRede(
      "<config><tipoInter>WIFI</tipoInter><SSID>loja</SSID><seg>WPA2</seg><codigo>segredo-wifi</codigo>"
      "<tipoLan>PPPOE</tipoLan><usuario>u</usuario><senha>senha-pppoe</senha><proxy>1</proxy>"
      "<proxy_ip>10.0.0.9</proxy_ip><proxy_porta>3128</proxy_porta><proxy_user>p</proxy_user>"
      "<proxy_senha>senha-proxy</proxy_senha></config>");
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 12000);
  const std::string log = Log();
  for (const char* segredo : {"segredo-wifi", "senha-pppoe", "senha-proxy"})
    EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
  EXPECT_NE(log.find("<SSID>loja</SSID>"), std::string::npos);
}

TEST_F(SATDispositivo, VersaoSemRespostaLoteEMensagem) {
  // The device does not answer 10000: Inicializar raises, the component stays initialised.
  sat_.Config().infCFe_versaoDadosEnt = 0;
  emulador_.Configurar("ocupado", "1");
  EXPECT_EQ(Mensagem([&] { sat_.Inicializar(); }), "VerificarVersaoSAT: Erro ao ConsultarStatusOperacional");
  EXPECT_TRUE(sat_.Inicializado());

  // A batch file: documents in file order, each saved under its key; no batch tag, nothing.
  const std::string cfe = qvtest::ReadFile(qvtest::FixturePath("sat/cfe_completo_008.xml"));
  const std::string doc = cfe.substr(cfe.find("<CFe>"));
  qvtest::WriteFile(dir_.File("lote.xml"), "<LoteCFe>" + doc + "\n" + doc + doc + "</LoteCFe>");
  ASSERT_TRUE(sat_.LerLoteCFe(dir_.File("lote.xml"), true));
  EXPECT_EQ(sat_.LoteCFe().Count(), 3);
  EXPECT_EQ(sat_.LoteCFe().Items(2).infCFe.ID, "35201211444777000161590001234560000426543217");
  EXPECT_EQ(rtl::FindFiles(dir_.File("Vendas"), "AD35201211444777000161590001234560000426543217.xml", true).size(), 1u);
  qvtest::WriteFile(dir_.File("sem.xml"), doc);
  EXPECT_FALSE(sat_.LerLoteCFe(dir_.File("sem.xml"), false));
  EXPECT_EQ(sat_.LoteCFe().Count(), 0);

  // The current CF-e by mail: "AD" + key whatever the prefix, the text body without tags.
  class TMail : public dfe::TDFeMail {
  public:
    void Send() override { ++enviados; }
    int enviados = 0;
  } mail;
  EXPECT_EQ(Mensagem([&] { sat_.EnviarEmail("a@b.com", "CF-e"); }), "Componente ZORiDudi não associado");
  sat_.SetMAIL(&mail);
  sat_.ConfigArquivos().PrefixoArqCFe = "VENDA";
  sat_.CFe().SetXMLString(cfe);
  rtl::TStringList corpo;
  corpo.Add("<b>Seu cupom</b> segue");
  sat_.EnviarEmail("cliente@exemplo.com", "Seu CF-e", &corpo);
  EXPECT_EQ(mail.enviados, 1);
  ASSERT_EQ(mail.Anexos().size(), 1u);
  EXPECT_EQ(mail.Anexos()[0].Nome, "AD35201211444777000161590001234560000426543217.xml");
  EXPECT_EQ(mail.Anexos()[0].Dados, cfe);
  EXPECT_EQ(mail.CorpoAlternativo().find('<'), std::string::npos);
  EXPECT_NE(mail.CorpoAlternativo().find("Seu cupom segue"), std::string::npos);
  sat_.SetMAIL(nullptr);
}

}  // namespace
