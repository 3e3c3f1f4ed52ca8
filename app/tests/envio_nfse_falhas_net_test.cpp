// Faults injected around an NFS-e's transmission and its cancellation, for the national DPS
// and for the municipal ABRASF lot, against the local peers and the real database: the
// answer lost after the authority issued the note (or registered the cancellation), the
// answer's write refused by a trigger, the database link killed and the sending process
// killed between the authority's acceptance and the write, and two senders on one row. The
// monitor's NFS-e duty (in this process, or the program as a fresh process) settles what is
// left. Every case must end with one note issued at the peer, received once, and the row
// holding its number, key and document with the journal's mark off and the claim released;
// a cancellation with one request registered and the row "C".

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_nfse.h"
#include "app/tarefas_quorvantix.h"
#include "app/tela_quorvantix.h"
#include "app/tests/programa_teste.h"
#include "emission/acoes_nfse.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/peers/nfse_peer.h"
#include "tests/support/conexoes_teste.h"

namespace {

enum class TRota { Nacional, Municipio };

// The send dialog's NFS-e actions with the operator's answers scripted and no waits.
class TComplementosFalhasNfse : public emission::TComplementosNFSe {
public:
  bool PedeTexto(const std::string&, const std::string&, std::string& valor) override {
    if (respostas.empty()) return false;
    valor = respostas.front();
    respostas.erase(respostas.begin());
    return true;
  }
  void Aguarda(int) override {}
  nfse::TRUViNFSeXDANFSeClass* DANFSe() override { return nullptr; }
  std::vector<std::string> respostas;
};

std::string SemDeclaracao(std::string xml) {
  if (xml.rfind("<?xml", 0) == 0) xml.erase(0, xml.find("?>") + 2);
  return xml;
}

// The signed part of an RPS, as the lot carries it: the declaration and its signature.
std::string RpsAssinado(const std::string& xml) {
  const size_t a = xml.find("<InfDeclaracaoPrestacaoServico");
  const size_t b = xml.find("</Signature>");
  return a == std::string::npos || b == std::string::npos ? xml : xml.substr(a, b - a);
}

class EnvioNFSeFalhas : public qvtest::TEnvioNFCeTest,
                        public ::testing::WithParamInterface<TRota> {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    complementos_ = &c_;
    nacional_ = GetParam() == TRota::Nacional;
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3550308', 'SAO PAULO', 'SP'),"
        " (2, '3304557', 'RIO DE JANEIRO', 'RJ')");
    Sql("insert into bairro (codigo, nome) values (7, 'CENTRO')");
    Sql("insert into grupofiscal (codigo, ncm) values (2, '')");
    Sql(std::string("insert into produto (codigo, nome, servico, grupofiscal, class_fiscal) values"
                    " (2, 'SUPORTE TECNICO', 'S', 2, '") +
        (nacional_ ? "01.07.01" : "01.07") + "')");
    Sql("update naturezanota set servico = 1, padrao = 1 where codigo = 1");
    Sql("insert into config_tributo_nota (empresa, grupofiscal, uf, cfop_cliente, cfop, icms)"
        " values (1, 2, 'TT', 1, 5933, 2)");
    Sql("insert into tabela_aliquota_iss (empresa, data, aliquota) values (1, curdate(), 2)");
    Sql("update parametros set insc_municipal = '1234567', loteservico = 0, numnota2 = 1,"
        " cnae = '6201501', tipoempresa = 3, regimetributacaoservico = 0, produto_servico = 2"
        " where empresa = 1");
    Sql(std::string("update parametros_nota set ambiente_nfse = 'TESTE', metodo_envio = 0,"
                    " userweb = 'login', senhaweb = 'w3b-s3cr3t', layout = '") +
        (nacional_ ? "ABRASF" : "PROVEDOR") + "' where empresa = 1");
    Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'S', 1),"
        " ('EMITE_NOTA_AUTOMATICO', 'S', 1)");
    Sql("insert into cliente (codigo, razao, tipo, cnpj, cidade, bairro, endereco, numero, cep,"
        " fone1, email, geranota) values (10, 'TOMADORA LTDA', 0, '45.997.418/0001-53', 2, 7,"
        " 'RUA A', '10', '20000-000', '2133334444', '', 1)");
    Sql("insert into ct_receber (codigo, empresa, cliente, movimento, tipo, valor, valor_recebido,"
        " vencimento, status, data_recebimento, cod_notaservico) values (801, 1, 10, 0, 'AVULSO',"
        " 150, 150, curdate(), 'F', curdate(), 0)");
    MontaSchemas();
    Servicos(nacional_ ? nacionalPeer_.ServicosIni(3550308, "SAO PAULO", "SP")
                       : municipioPeer_.ServicosIni(3550308, "SAO PAULO", "SP"));
    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    tarefas_.NFSe().PastaPrograma = Pasta();
    tarefas_.NFSe().ComplementosDFe = &c_;
  }
  void TearDown() override {
    nacionalPeer_.SetAoProcessar(nullptr);
    municipioPeer_.SetAoProcessar(nullptr);
    if (qvtest::TTestDatabase::Configured() && contas_) {
      qvtest::ApagaContasPrograma(Conn());
    }
    form_.reset();
    TEnvioNFCeTest::TearDown();
  }

  // The official schemas where the component looks for them (the providers check every
  // message before it goes out); the municipality's own ABRASF 2.02 takes the reason of a
  // cancellation, which its provider sends.
  void MontaSchemas() {
    const std::string base = Pasta() + "Schemas/NFSe/";
    const std::string nac = base + "PadraoNacional/1.01/";
    rtl::ForceDirectories(nac);
    for (const std::string& a :
         rtl::FindFiles(qvtest::SchemasDir() + "/nfse-nacional/1.01", "*.xsd"))
      qvtest::WriteFile(nac + rtl::ExtractFileName(a), qvtest::ReadFile(a));
    const std::string mun = base + "ModernizacaoPublica/2.02/";
    rtl::ForceDirectories(mun);
    const std::string abrasf = qvtest::SchemasDir() + "/nfse-abrasf/2.02/";
    std::string xsd = qvtest::ReadFile(abrasf + "nfse_v2_02.xsd");
    const size_t p = xsd.find("/>", xsd.find("type=\"tsCodigoCancelamentoNfse\""));
    ASSERT_NE(p, std::string::npos);
    xsd.insert(p + 2, "<xsd:element name=\"MotivoCancelamento\" type=\"xsd:string\" minOccurs=\"0\"/>");
    qvtest::WriteFile(mun + "nfse_v202.xsd", xsd);
    qvtest::WriteFile(mun + "xmldsig-core-schema20020212.xsd",
                      qvtest::ReadFile(abrasf + "xmldsig-core-schema20020212.xsd"));
  }

  // The services INI where the program takes it by default, and this process's component
  // (from a file of its own each time: the component reads a file it knows once).
  void Servicos(const std::string& ini) {
    qvtest::WriteFile(Pasta() + "RUViNFSeXServicos.ini", ini);
    const std::string arquivo = Pasta() + "nfse-servicos-" + std::to_string(++inis_) + ".ini";
    qvtest::WriteFile(arquivo, ini);
    nfse::TConfiguracoesNFSe& c = c_.NFSeX().Configuracoes();
    c.Arquivos().SetIniServicos(arquivo);
    c.WebServices().SetTimeOut(5000);
    c.Geral().SetConsultaAposCancelar(false);
    c_.NFSeX().LerCidades();
  }
  void CairProximaConexao() {
    if (nacional_)
      nacionalPeer_.CairProximaConexao();
    else
      municipioPeer_.CairProximaConexao();
  }

  // One run of the monitor's NFS-e duty for company 1, on a fresh ERP connection (what the
  // main cycle's reconnection gives each cycle).
  void Gera() {
    db::TConnection& erp = common::Cad().erp;
    erp.Disconnect();
    Db().Configure(erp);
    erp.Connect();
    tarefas_.GeraNFSeAutomatica(*form_, 1);
  }
  std::string Log() const { return form_->MemoDados.Lines().Text(); }

  // The send dialog's cancellation of the note `codigo`, the operator answering code and
  // reason; on the ERP connection alone.
  emission::RespostaEnvioDFe Cancela(int codigo) {
    db::TConnection& erp = common::Cad().erp;
    erp.Disconnect();
    Db().Configure(erp);
    erp.Connect();
    AbreNota(codigo);
    auto f = NovoForm();
    f->acao = "cancelar";
    f->ModeloNota = "NFSE";
    f->enviardireto = true;
    f->imprimir = false;
    c_.respostas = {"1", "Emitida em duplicidade"};
    f->Timer1Timer();
    return f->resposta;
  }

  int Nota() {
    return std::stoi(Valor("select cod_notaservico from ct_receber where codigo = 801"));
  }
  std::string Coluna(const std::string& coluna) {
    return Valor("select " + coluna + " from nota where codigo = " + std::to_string(Nota()));
  }
  std::string IdDps() {
    return nfse::TNFSeW_PadraoNacional::MontarIdDPS(3550308, "12345678000195", "900", "1");
  }
  // The key the journal writes ahead: the DPS identifier, or the RPS number and series.
  std::string ChaveEnviada() { return nacional_ ? IdDps() : "1-1"; }

  std::vector<qvtest::TNFSeEmitida> Emitidas() const {
    return nacional_ ? nacionalPeer_.Notas() : municipioPeer_.Notas();
  }
  // The documents the authority received for issue (the DPS, or the lot message), in order.
  std::vector<std::string> Enviados() const {
    std::vector<std::string> r;
    if (nacional_) {
      for (const qvtest::TNFSeRequisicao& q : nacionalPeer_.Requisicoes())
        if (q.Operacao == "nfse") r.push_back(q.Documento);
    } else {
      for (const qvtest::TNFSeRequisicao& q : municipioPeer_.Requisicoes())
        if (q.Operacao == "RecepcionarLoteRpsSincrono") r.push_back(q.Documento);
    }
    return r;
  }
  void ServicoAoProcessar(qvtest::TNFSeAoProcessar gancho) {
    if (nacional_)
      nacionalPeer_.SetAoProcessar(std::move(gancho));
    else
      municipioPeer_.SetAoProcessar(std::move(gancho));
  }
  void PerderProximaResposta() {
    if (nacional_)
      nacionalPeer_.PerderProximaResposta();
    else
      municipioPeer_.PerderProximaResposta();
  }

  // What a send without its answer leaves: the key and the exact signed document that went
  // out, the mark on.
  void PendenteComODocumentoEnviado(const std::string& contexto = "") {
    SCOPED_TRACE(contexto.empty() ? Log() : contexto);
    EXPECT_EQ(Coluna("concat(status, ' ', envio_pendente, ' ', nota)"), "A S 1");
    EXPECT_EQ(Coluna("chave_nfe"), ChaveEnviada());
    const std::string guardado = Coluna("nfe_xml");
    EXPECT_NE(guardado.find("<Signature"), std::string::npos) << guardado;
    const std::vector<std::string> enviados = Enviados();
    ASSERT_FALSE(enviados.empty());
    if (nacional_)
      EXPECT_EQ(guardado, enviados.back());
    else
      EXPECT_NE(enviados.back().find(RpsAssinado(guardado)), std::string::npos) << guardado;
  }

  // The end every send case must reach.
  void EmitidaUmaVez(const std::string& contexto = "") {
    SCOPED_TRACE(contexto.empty() ? Log() : contexto);
    const std::vector<qvtest::TNFSeEmitida> notas = Emitidas();
    ASSERT_EQ(notas.size(), 1u);
    EXPECT_EQ(notas[0].Id, nacional_ ? IdDps() : "1/1");
    EXPECT_EQ(notas[0].Recebidas, 1);
    EXPECT_EQ(Coluna("concat(status, ' ', nfe_codstatus, ' ', envio_pendente, ' ', nota)"),
              "F 100 N 1");
    EXPECT_EQ(Coluna("coalesce(envio_dono, 'livre')"), "livre");
    const std::string xml = SemDeclaracao(Coluna("nfe_xml"));
    if (nacional_) {
      EXPECT_EQ(Coluna("chave_nfe"), notas[0].Chave);
      EXPECT_EQ(Coluna("nfe_digval"), notas[0].Chave);
      EXPECT_EQ(Coluna("numero"), "1");
      EXPECT_EQ(xml, notas[0].Documento);
    } else {
      EXPECT_EQ(Coluna("numero"), notas[0].Chave);
      EXPECT_EQ(Coluna("nfe_digval"), "CV" + notas[0].Chave);
      EXPECT_NE(xml.find("<Numero>" + notas[0].Chave + "</Numero>"), std::string::npos) << xml;
    }
    EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 801"), Coluna("numero"));
    EXPECT_EQ(Valor("select count(*) from nota where tipo = 1"), "1");
  }

  // The end every cancellation case must reach.
  void CanceladaUmaVez(const std::string& contexto = "") {
    SCOPED_TRACE(contexto.empty() ? Log() : contexto);
    const std::vector<qvtest::TNFSeEmitida> notas = Emitidas();
    ASSERT_EQ(notas.size(), 1u);
    EXPECT_TRUE(notas[0].Cancelada);
    EXPECT_EQ(notas[0].Cancelamentos, 1);
    EXPECT_EQ(Coluna("concat(status, ' ', nfe_codstatus, ' ', coalesce(envio_dono, 'livre'))"),
              "C 101 livre");
    EXPECT_EQ(Valor("select concat(count(*), ' ', sum(pendente = 'N'), ' ', max(tipo))"
                    " from envio_evento"),
              nacional_ ? "1 1 101101" : "1 1 CANCELAR");
    // The registration's identifier (national), the cancellation's code or the note's
    // verification code (municipal, by the answer or by the query).
    const std::string protocolo = Valor("select protocolo from envio_evento");
    if (nacional_)
      EXPECT_EQ(protocolo, notas[0].Chave + "101101001");
    else
      EXPECT_FALSE(protocolo.empty());
    const std::string pedido = Valor("select xml from envio_evento");
    EXPECT_NE(pedido.find("<Signature"), std::string::npos) << pedido;
  }
  void CancelamentoPendente() {
    EXPECT_EQ(Valor("select pendente from envio_evento"), "S");
    EXPECT_EQ(Coluna("status"), "F");
  }

  // --- The program as a second process ---

  // The program folder gets the executable (beside the services INI and the schemas); the
  // working folder its ERP.INI; a private settings file the accounts, the peers' CA and the
  // claim's time-out.
  void PreparaPrograma(int reservaSegundos) {
    contas_ = true;
    trabalho_ = dir_.File("trabalho");
    configuracao_ = dir_.File("monitor.conf");
    qvtest::WriteFile(configuracao_, qvtest::ReadFile(dir_.File("q.conf")));
    qvtest::PreparaPrograma(Conn(), Db().Name(), QV_MONITOR_EXE, Pasta(), trabalho_,
                            configuracao_, kSenha, reservaSegundos);
  }
  // The server account the program logs in with. Made again before each start: another
  // test program run by hand beside this one (outside ctest's lock) may have dropped it.
  void Contas() { qvtest::CriaContaPrograma(Conn(), kSenha); }
  static constexpr const char* kSenha = "senha-nfse";
  // The menu's NFS-e generation (every company), then the program ends.
  pid_t Inicia(const std::string& saida) {
    Contas();
    return qvtest::IniciaPrograma(Pasta() + "quorvantix-monitor", trabalho_, configuracao_,
                                  saida, {"--headless", "--acao", "Dispara Geração NFSe"});
  }
  std::string Roda(const std::string& nome) {
    const std::string saida = dir_.File(nome);
    EXPECT_EQ(qvtest::EsperaPrograma(Inicia(saida)), 0) << qvtest::ReadFile(saida);
    return qvtest::ReadFile(saida);
  }
  // After a sender died holding the row: once its claim (of 2 s) runs out by the database's
  // clock, one run of the program settles the note. Its log.
  std::string ArranqueNovoAcerta() {
    EXPECT_NE(Coluna("coalesce(envio_dono, 'livre')"), "livre");
    qvtest::EsperaReservaVencer(Conn(), "nota", "codigo = " + std::to_string(Nota()), 2);
    const std::string log = Roda("segunda.log");
    EXPECT_NE(log.find("Nota de serviço " + std::to_string(Nota()) + " pendente acertada."),
              std::string::npos)
        << log;
    return log;
  }

  void DerrubaConexoes() { qvtest::DerrubaConexoes(Conn()); }

  bool nacional_ = true;
  int inis_ = 0;
  TComplementosFalhasNfse c_;
  qvtest::TNFSeNacionalPeer nacionalPeer_;
  qvtest::TNFSeMunicipioPeer municipioPeer_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  monitor::TTarefasQuorvantix tarefas_;
  bool contas_ = false;
  std::string trabalho_, configuracao_;
};

// --- The send -----------------------------------------------------------------------------------

// The answer lost after the authority issued the note: the row keeps the key and document it
// sent, and the next run asks by them before sending.
TEST_P(EnvioNFSeFalhas, RespostaPerdida) {
  PerderProximaResposta();
  Gera();
  PendenteComODocumentoEnviado();
  Gera();
  EmitidaUmaVez();
  EXPECT_EQ(Enviados().size(), 1u);
}

// The write of the issued note is refused by the database: nothing is told as sent, the row
// still holds what went out, and the next run records the note the authority holds.
TEST_P(EnvioNFSeFalhas, GravacaoDaRespostaRecusada) {
  Sql("CREATE TRIGGER recusa_nfse BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.nfe_codstatus = 100 THEN"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
      " END IF; END");
  Gera();
  EXPECT_NE(Log().find("gravação recusada pelo teste"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Nota gerada e enviada"), std::string::npos) << Log();
  PendenteComODocumentoEnviado();
  Sql("DROP TRIGGER recusa_nfse");
  Gera();
  EmitidaUmaVez();
  EXPECT_EQ(Enviados().size(), 1u);
}

// The row refuses the document written ahead: nothing goes out, and the note is sent once
// the row takes it.
TEST_P(EnvioNFSeFalhas, EscritaAntecipadaRecusada) {
  Sql("CREATE TRIGGER recusa_escrita BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.envio_pendente = 'S' THEN"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'escrita antecipada recusada';"
      " END IF; END");
  Gera();
  EXPECT_NE(Log().find("não foi enviada: "), std::string::npos) << Log();
  EXPECT_NE(Log().find("escrita antecipada recusada"), std::string::npos) << Log();
  EXPECT_TRUE(Enviados().empty());
  EXPECT_EQ(Coluna("concat(status, ' ', envio_pendente, ' ', coalesce(chave_nfe, ''))"), "A N ");
  Sql("DROP TRIGGER recusa_escrita");
  // The receivable is linked to its note: the next send is the operator's.
  AbreNota(Nota());
  auto f = NovoForm();
  f->acao = "enviar";
  f->ModeloNota = "NFSE";
  f->enviardireto = true;
  f->imprimir = false;
  f->Timer1Timer();
  EXPECT_EQ(f->resposta.retCod, emission::kRetSucesso) << f->resposta.retMsg;
  EmitidaUmaVez();
}

// The database link dies between the authority's issue and the write.
TEST_P(EnvioNFSeFalhas, ConexaoDerrubadaEntreEnvioEGravacao) {
  ServicoAoProcessar([this](const std::string&, const std::string&) { DerrubaConexoes(); });
  Gera();
  ServicoAoProcessar(nullptr);
  PendenteComODocumentoEnviado();
  Gera();
  EmitidaUmaVez();
  EXPECT_EQ(Enviados().size(), 1u);
}

// The sending program is killed between the authority's issue and the write; a fresh start
// takes the row over once the dead process's claim runs out, and one run settles it.
TEST_P(EnvioNFSeFalhas, ProcessoMortoEntreEnvioEGravacao) {
  PreparaPrograma(2);
  pid_t filho = 0;
  ServicoAoProcessar([&filho](const std::string&, const std::string&) { ::kill(filho, SIGKILL); });
  filho = Inicia(dir_.File("primeira.log"));
  EXPECT_EQ(qvtest::EsperaPrograma(filho), -SIGKILL) << qvtest::ReadFile(dir_.File("primeira.log"));
  ServicoAoProcessar(nullptr);
  PendenteComODocumentoEnviado(qvtest::ReadFile(dir_.File("primeira.log")));
  const std::string log = ArranqueNovoAcerta();
  EmitidaUmaVez(log);
  EXPECT_EQ(Enviados().size(), 1u) << log;
}

// Two senders on one row: while this process is inside its transmission, the program runs
// its duty; it finds the row taken and sends nothing.
TEST_P(EnvioNFSeFalhas, DoisEnviosNaMesmaLinha) {
  PreparaPrograma(600);
  std::string segundo;
  ServicoAoProcessar([&](const std::string&, const std::string&) {
    // The peer serves nobody meanwhile: a second send would hang until the limit.
    segundo = Roda("segundo.log");
  });
  Gera();
  ServicoAoProcessar(nullptr);
  EXPECT_NE(segundo.find("está sendo enviada por outro processo"), std::string::npos) << segundo;
  EmitidaUmaVez(segundo);
  EXPECT_EQ(Enviados().size(), 1u);
}

// A document written ahead that never reached the authority is sent again as it was stored,
// byte for byte; one that no longer parses stops its row and nothing is sent.
TEST_P(EnvioNFSeFalhas, DocumentoGuardadoVaiComoFoiGuardado) {
  CairProximaConexao();
  Gera();
  const std::string guardado = Coluna("nfe_xml");
  EXPECT_EQ(Coluna("concat(envio_pendente, ' ', chave_nfe)"), "S " + ChaveEnviada()) << Log();
  ASSERT_NE(guardado.find("<Signature"), std::string::npos) << Log();

  Sql("update nota set nfe_xml = left(nfe_xml, 200) where tipo = 1");
  Gera();
  EXPECT_NE(Log().find("XML armazenado da nota de serviço 1 inválido: "), std::string::npos)
      << Log();
  EXPECT_TRUE(Enviados().empty());
  EXPECT_EQ(Coluna("concat(envio_pendente, ' ', chave_nfe)"), "S " + ChaveEnviada());

  db::TQuery q(&Conn());
  q.SetSQL("update nota set nfe_xml = :xml where tipo = 1");
  q.ParamByName("xml").SetAsString(guardado);
  q.ExecSQL();
  Gera();
  EmitidaUmaVez();
  ASSERT_EQ(Enviados().size(), 1u);
  if (nacional_)
    EXPECT_EQ(Enviados()[0], guardado);
  else
    EXPECT_NE(Enviados()[0].find(RpsAssinado(guardado)), std::string::npos);
}

// --- The cancellation ---------------------------------------------------------------------------

class CancelamentoNFSeFalhas : public EnvioNFSeFalhas {
protected:
  void SetUp() override {
    EnvioNFSeFalhas::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Gera();
    ASSERT_EQ(Coluna("status"), "F") << Log();
  }
};

// The answer lost after the authority registered the cancellation: the query the failed
// request falls back on finds it and records it; nothing goes twice.
TEST_P(CancelamentoNFSeFalhas, RespostaPerdida) {
  PerderProximaResposta();
  const emission::RespostaEnvioDFe r = Cancela(Nota());
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retMsg;
  CanceladaUmaVez();
  Gera();
  CanceladaUmaVez();
}

TEST_P(CancelamentoNFSeFalhas, GravacaoDaRespostaRecusada) {
  Sql("CREATE TRIGGER recusa_cancelamento BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.status = 'C' THEN"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cancelamento recusado pelo teste';"
      " END IF; END");
  EXPECT_NE(Cancela(Nota()).retCod, emission::kRetSucesso);
  CancelamentoPendente();
  Sql("DROP TRIGGER recusa_cancelamento");
  Gera();
  CanceladaUmaVez();
}

TEST_P(CancelamentoNFSeFalhas, ConexaoDerrubadaEntreEnvioEGravacao) {
  ServicoAoProcessar([this](const std::string&, const std::string&) { DerrubaConexoes(); });
  EXPECT_NE(Cancela(Nota()).retCod, emission::kRetSucesso);
  ServicoAoProcessar(nullptr);
  CancelamentoPendente();
  Gera();
  CanceladaUmaVez();
}

// The process that sends the cancellation (this one, forked) is killed between the
// registration and the write; the program's fresh start settles it in one run.
TEST_P(CancelamentoNFSeFalhas, ProcessoMortoEntreEnvioEGravacao) {
  PreparaPrograma(2);
  const int nota = Nota();
  pid_t filho = 0;
  ServicoAoProcessar([&filho](const std::string&, const std::string&) { ::kill(filho, SIGKILL); });
  filho = ::fork();
  if (filho == 0) {
    // A sender of its own on a link of its own; it never returns into the test.
    Cancela(nota);
    ::_exit(0);
  }
  EXPECT_EQ(qvtest::EsperaPrograma(filho), -SIGKILL);
  ServicoAoProcessar(nullptr);
  CancelamentoPendente();
  const std::string log = ArranqueNovoAcerta();
  CanceladaUmaVez(log);
}

TEST_P(CancelamentoNFSeFalhas, DoisEnviosNaMesmaLinha) {
  PreparaPrograma(600);
  std::string segundo;
  ServicoAoProcessar([&](const std::string&, const std::string&) { segundo = Roda("segundo.log"); });
  EXPECT_EQ(Cancela(Nota()).retCod, emission::kRetSucesso);
  ServicoAoProcessar(nullptr);
  EXPECT_NE(segundo.find("está sendo enviada por outro processo"), std::string::npos) << segundo;
  CanceladaUmaVez(segundo);
}

// A cancellation sent again for a note the authority cancelled already is refused as a
// duplicate; the query settles it and nothing else is registered.
TEST_P(CancelamentoNFSeFalhas, DuplicidadeResolvidaPelaConsulta) {
  ASSERT_EQ(Cancela(Nota()).retCod, emission::kRetSucesso);
  // A cancellation the authority holds that the row does not know of: a row of the road
  // before the journal, as the operator finds it.
  Sql("update nota set status = 'F', nfe_codstatus = '100' where tipo = 1");
  Sql("delete from envio_evento");
  const emission::RespostaEnvioDFe r = Cancela(Nota());
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retMsg;
  const std::vector<qvtest::TNFSeEmitida> notas = Emitidas();
  ASSERT_EQ(notas.size(), 1u);
  EXPECT_EQ(notas[0].Cancelamentos, 2);
  EXPECT_EQ(Coluna("concat(status, ' ', nfe_codstatus)"), "C 101");
}

std::string NomeRota(const ::testing::TestParamInfo<TRota>& i) {
  return i.param == TRota::Nacional ? "Nacional" : "Municipio";
}

INSTANTIATE_TEST_SUITE_P(Rotas, EnvioNFSeFalhas,
                         ::testing::Values(TRota::Nacional, TRota::Municipio), NomeRota);
INSTANTIATE_TEST_SUITE_P(Rotas, CancelamentoNFSeFalhas,
                         ::testing::Values(TRota::Nacional, TRota::Municipio), NomeRota);

}  // namespace
