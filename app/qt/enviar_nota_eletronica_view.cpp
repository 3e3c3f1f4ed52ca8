#include "app/qt/enviar_nota_eletronica_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/qt_texto.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/qt/timer_driver.h"
#include "platform/ui/qt/view_bindings.h"

namespace monitor {

namespace {

using emission::TCombo;
using emission::TForm_EnviarNotaEletronica;

using qt_texto::Q;
using qt_texto::S;

// Every way out of the window is the form's Close; the window itself ends only when the form
// closes.
class TJanelaEnviarNotaEletronica : public QDialog {
public:
  explicit TJanelaEnviarNotaEletronica(TForm_EnviarNotaEletronica& form) : QDialog(nullptr), form_(form) {}
  void Encerra() { QDialog::done(QDialog::Rejected); }
  void reject() override {
    if (form_.Fechado())
      Encerra();
    else
      form_.Close();
  }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      form_.FormKeyDown(27, false);
      e->accept();
      return;
    }
    QDialog::keyPressEvent(e);
  }

private:
  TForm_EnviarNotaEletronica& form_;
};

QPlainTextEdit* MemoEnviarNotaEletronica(const char* nome) {
  auto* m = new QPlainTextEdit;
  m->setObjectName(nome);
  m->setReadOnly(true);
  return m;
}

QComboBox* ComboEnviarNotaEletronica(const char* nome, TCombo combo) {
  auto* c = new QComboBox;
  c->setObjectName(nome);
  for (const std::string& item : emission::ItensCombo(combo)) c->addItem(Q(item));
  return c;
}

QCheckBox* Caixa(const char* nome, const char* titulo) {
  auto* c = new QCheckBox(QString::fromUtf8(titulo));
  c->setObjectName(nome);
  return c;
}

QLineEdit* Edit(const char* nome, bool senha = false) {
  auto* e = new QLineEdit;
  e->setObjectName(nome);
  if (senha) e->setEchoMode(QLineEdit::Password);
  return e;
}

}  // namespace

struct TEnviarNotaEletronicaView::Impl {
  explicit Impl(TForm_EnviarNotaEletronica& f) : form(f), janela(f) {}

  void Monta();
  QWidget* PaginaEnvio();
  QWidget* PaginaConfiguracao();
  QWidget* PaginaContabilidade();
  QPushButton* Botao(emission::TBotao& modelo, const char* nome, std::function<void()> acao);
  void PintaStatus();
  void PosicionaPainel();
  void MostraPaginas();
  void MostraXML();
  void Carrega();
  void Coleta();

  TForm_EnviarNotaEletronica& form;
  TJanelaEnviarNotaEletronica janela;
  std::vector<ui::qt::TBinding> ligacoes;
  std::vector<std::pair<emission::TBotao*, QPushButton*>> botoes;
  QTabWidget* pagevisual = nullptr;
  QTabWidget* pageControl2 = nullptr;
  QTabWidget* paginasConfig = nullptr;
  QPlainTextEdit* xmlResposta = nullptr;
  QFrame* painel = nullptr;
  QLabel* label13 = nullptr;
  QLabel* contingencia = nullptr;
  QLineEdit* chave = nullptr;
  QWidget* painelBotoes = nullptr;
  int paginaAnterior = 0;
  bool mudandoPagina = false;

  // The configuration tab's widgets, by control name.
  std::vector<std::pair<int*, QComboBox*>> combos;
  std::vector<std::pair<bool*, QCheckBox*>> caixas;
  std::vector<std::pair<std::string*, QLineEdit*>> edits;
  std::vector<std::pair<int*, QSpinBox*>> numeros;
  QPlainTextEdit* mensagem = nullptr;

  std::function<void()> onCloseAnterior;
};

QPushButton* TEnviarNotaEletronicaView::Impl::Botao(emission::TBotao& modelo, const char* nome,
                                                    std::function<void()> acao) {
  auto* b = new QPushButton(Q(modelo.Caption()));
  b->setObjectName(nome);
  b->setEnabled(modelo.Enabled());
  QObject::connect(b, &QPushButton::clicked, &janela, [acao = std::move(acao)] { acao(); });
  modelo.OnChange = [b, &modelo] { b->setEnabled(modelo.Enabled()); };
  botoes.emplace_back(&modelo, b);
  return b;
}

QWidget* TEnviarNotaEletronicaView::Impl::PaginaEnvio() {
  TForm_EnviarNotaEletronica& f = form;
  auto* pagina = new QWidget;
  auto* layout = new QVBoxLayout(pagina);

  painelBotoes = new QWidget;
  painelBotoes->setObjectName("Panel3");
  auto* grade = new QGridLayout(painelBotoes);
  auto* nfe = new QGroupBox(QStringLiteral("NFe / NFCe"));
  auto* gNfe = new QGridLayout(nfe);
  const std::vector<std::tuple<emission::TBotao*, const char*, std::function<void()>>> acoes = {
      {&f.btnCriarEnviar, "btnCriarEnviar", [&f] { f.btnCriarEnviarClick(); }},
      {&f.btnConsultar, "btnConsultar", [&f] { f.btnConsultarClick(); }},
      {&f.btnConsultarPorChave, "btnConsultarPorChave", [&f] { f.btnConsultarPorChaveClick(); }},
      {&f.btnCancNF, "btnCancNF", [&f] { f.btnCancNFClick(); }},
      {&f.btnCancNFPorChave, "btnCancNFPorChave", [&f] { f.btnCancNFPorChaveClick(); }},
      {&f.btnAdicionarProtNFe, "btnAdicionarProtNFe", [&f] { f.btnAdicionarProtNFeClick(); }},
      {&f.btnInutilizar, "btnInutilizar", [&f] { f.btnInutilizarClick(); }},
      {&f.btnGerarXMLNFe, "btnGerarXMLNFe", [&f] { f.btnGerarXMLNFeClick(); }},
      {&f.btnGerarPDF, "btnGerarPDF", [&f] { f.btnGerarPDFClick(); }},
      {&f.btnImprimir, "btnImprimir", [&f] { f.btnImprimirClick(); }},
      {&f.btnEnviarEmailNFe, "btnEnviarEmailNFe", [&f] { f.btnEnviarEmailNFeClick(); }},
      {&f.botao, "botao", [&f] { f.botaoClick(); }},
      {&f.btnGerarXMLAnalise, "btnGerarXMLAnalise", [&f] { f.btnGerarXMLAnaliseClick(); }},
      {&f.btnStatusServ, "btnStatusServ", [&f] { f.btnStatusServClick(); }},
      {&f.btnGerarXMLContabilidade, "btnGerarXMLContabilidade",
       [&f] { f.btnGerarXMLContabilidadeClick(); }},
      {&f.btnPortalSEFAZ, "btnPortalSEFAZ", [&f] { f.btnPortalSEFAZClick(); }},
  };
  int i = 0;
  for (const auto& [modelo, nome, acao] : acoes) {
    gNfe->addWidget(Botao(*modelo, nome, acao), i / 4, i % 4);
    ++i;
  }
  auto* carta = new QGroupBox(QString::fromUtf8("Carta de Correção"));
  auto* gCarta = new QHBoxLayout(carta);
  gCarta->addWidget(Botao(f.btnEnviarCCe, "btnEnviarCCe", [&f] { f.btnEnviarCCeClick(); }));
  gCarta->addWidget(Botao(f.btnConsultarCCe, "btnConsultarCCe", [&f] { f.btnConsultarCCeClick(); }));
  gCarta->addWidget(Botao(f.btnImprimirCCe, "btnImprimirCCe", [&f] { f.btnImprimirCCeClick(); }));
  gCarta->addWidget(
      Botao(f.btnEnviarEmailCCe, "btnEnviarEmailCCe", [&f] { f.btnEnviarEmailCCeClick(); }));
  grade->addWidget(nfe, 0, 0);
  grade->addWidget(carta, 1, 0);
  layout->addWidget(painelBotoes);

  auto* linhaChave = new QHBoxLayout;
  auto* rotulo = new QLabel(QStringLiteral("Chave"));
  rotulo->setObjectName("LabelChave");
  chave = new QLineEdit;
  chave->setObjectName("chave");
  ligacoes.push_back(ui::qt::BindEdit(*chave, f.chave));
  auto* numero = new QLineEdit;
  numero->setObjectName("numero");
  numero->setMaximumWidth(120);
  ligacoes.push_back(ui::qt::BindEdit(*numero, f.numero));
  auto* localizar = new QPushButton(QStringLiteral("Localizar"));
  localizar->setObjectName("Button2");
  QObject::connect(localizar, &QPushButton::clicked, &janela, [&f] { f.Button2Click(); });
  linhaChave->addWidget(new QLabel(QString::fromUtf8("Número")));
  linhaChave->addWidget(numero);
  linhaChave->addWidget(localizar);
  linhaChave->addWidget(rotulo);
  linhaChave->addWidget(chave, 1);
  linhaChave->addWidget(Botao(f.Button1, "Button1", [&f] { f.Button1Click(); }));
  layout->addLayout(linhaChave);

  pageControl2 = new QTabWidget;
  pageControl2->setObjectName("PageControl2");
  auto* resp = MemoEnviarNotaEletronica("MemoResp");
  auto* dados = MemoEnviarNotaEletronica("MemoDados");
  dados->setReadOnly(false);
  ligacoes.push_back(ui::qt::BindMemo(*resp, f.MemoResp));
  ligacoes.push_back(ui::qt::BindMemo(*dados, f.MemoDados));
  xmlResposta = MemoEnviarNotaEletronica("WBResposta");
  pageControl2->addTab(resp, QStringLiteral("Respostas"));
  pageControl2->addTab(dados, QStringLiteral("Log"));
  pageControl2->addTab(xmlResposta, QStringLiteral("XML Resposta"));
  QObject::connect(pageControl2, &QTabWidget::currentChanged, &janela,
                   [this](int i) { form.PageControl2 = i; });
  layout->addWidget(pageControl2, 1);
  return pagina;
}

QWidget* TEnviarNotaEletronicaView::Impl::PaginaConfiguracao() {
  emission::TConfiguracaoConsole& c = form.cfg;
  auto* pagina = new QWidget;
  auto* layout = new QVBoxLayout(pagina);
  paginasConfig = new QTabWidget;
  paginasConfig->setObjectName("PageControl1");
  const auto combo = [this](QFormLayout* l, const char* titulo, const char* nome, TCombo t, int* v) {
    QComboBox* w = ComboEnviarNotaEletronica(nome, t);
    combos.emplace_back(v, w);
    l->addRow(QString::fromUtf8(titulo), w);
  };
  const auto caixa = [this](QFormLayout* l, const char* nome, const char* titulo, bool* v) {
    QCheckBox* w = Caixa(nome, titulo);
    caixas.emplace_back(v, w);
    l->addRow(w);
  };
  const auto edit = [this](QFormLayout* l, const char* titulo, const char* nome, std::string* v,
                           bool senha = false) {
    QLineEdit* w = Edit(nome, senha);
    edits.emplace_back(v, w);
    l->addRow(QString::fromUtf8(titulo), w);
  };
  const auto numero = [this](QFormLayout* l, const char* titulo, const char* nome, int* v, int min,
                             int max) {
    auto* w = new QSpinBox;
    w->setObjectName(nome);
    w->setRange(min, max);
    numeros.emplace_back(v, w);
    l->addRow(QString::fromUtf8(titulo), w);
  };
  const auto pagina_ = [this](const char* titulo) {
    auto* w = new QWidget;
    auto* l = new QFormLayout(w);
    paginasConfig->addTab(w, QString::fromUtf8(titulo));
    return l;
  };

  QFormLayout* cert = pagina_("Certificado");
  combo(cert, "SSLLib", "cbSSLLib", TCombo::SSLLib, &c.cbSSLLib);
  combo(cert, "CryptLib", "cbCryptLib", TCombo::CryptLib, &c.cbCryptLib);
  combo(cert, "HttpLib", "cbHttpLib", TCombo::HttpLib, &c.cbHttpLib);
  combo(cert, "XmlSignLib", "cbXmlSignLib", TCombo::XmlSignLib, &c.cbXmlSignLib);
  combo(cert, "SSLType", "cbSSLType", TCombo::SSLType, &c.cbSSLType);
  edit(cert, "Número de Série", "edtNumSerie", &c.edtNumSerie);
  auto* cert_ = new QPushButton(QString::fromUtf8("Selecionar certificado (PFX)..."));
  cert_->setObjectName("sbtnGetCert");
  QObject::connect(cert_, &QPushButton::clicked, &janela, [this] {
    Coleta();
    form.sbtnGetCertClick();
    Carrega();
  });
  cert->addRow(cert_);
  edit(cert, "ID Token / CSC ID", "edtIdToken", &c.edtIdToken);
  edit(cert, "Token / CSC", "edtToken", &c.edtToken, true);

  QFormLayout* geral = pagina_("Geral");
  combo(geral, "Forma Emissão NFe", "cbFormaEmissao", TCombo::FormaEmissao, &c.cbFormaEmissao);
  combo(geral, "Forma Emissão NFCe", "cbformaemissaonfce", TCombo::FormaEmissaoNFCe,
        &c.cbformaemissaonfce);
  combo(geral, "DANFE NFe ", "cbDanfe", TCombo::Danfe, &c.cbDanfe);
  combo(geral, "DANFE NFCe", "cbDanfce", TCombo::Danfce, &c.cbDanfce);
  combo(geral, "Versão", "cbVersaoDF", TCombo::VersaoDF, &c.cbVersaoDF);
  combo(geral, "Versão QR-Code", "cbVersaoQRCode", TCombo::VersaoQRCode, &c.cbVersaoQRCode);
  combo(geral, "Modelo", "cbModeloDF", TCombo::ModeloDF, &c.cbModeloDF);
  caixa(geral, "ckSalvar", "Salvar Arquivos de Envio e Resposta", &c.ckSalvar);
  caixa(geral, "logoexpandida", "Logo expandida", &c.logoexpandida);
  caixa(geral, "parcelas", "Imprime Parcelas", &c.parcelas);
  caixa(geral, "cbxAtualizarXML", "Atualizar XML", &c.cbxAtualizarXML);
  caixa(geral, "cbxExibirErroSchema", "Exibir Erro Schema", &c.cbxExibirErroSchema);
  caixa(geral, "ckcontingencia", "Monitorar contingência", &c.ckcontingencia);
  edit(geral, "Margem rodapé nfe", "margemrodape", &c.margemrodape);
  edit(geral, "Logs", "edtPathLogs", &c.edtPathLogs);
  edit(geral, "Schemas", "edtschema", &c.edtschema);

  QFormLayout* ws = pagina_("WebService");
  combo(ws, "Ambiente", "cbAmbiente", TCombo::Ambiente, &c.cbAmbiente);
  caixa(ws, "ckVisualizar", "Visualizar Mensagem", &c.ckVisualizar);
  caixa(ws, "cbxSalvarSOAP", "Salvar envelope SOAP", &c.cbxSalvarSOAP);
  caixa(ws, "cbxAjustarAut", "Ajustar Automaticamente prop. \"Aguardar\"", &c.cbxAjustarAut);
  edit(ws, "Aguardar", "edtAguardar", &c.edtAguardar);
  edit(ws, "Tentativas", "edtTentativas", &c.edtTentativas);
  edit(ws, "Intervalo", "edtIntervalo", &c.edtIntervalo);
  numero(ws, "TimeOut", "seTimeOut", &c.seTimeOut, 1000, 999999);

  QFormLayout* arq = pagina_("Arquivos");
  caixa(arq, "cbxSalvarArqs", "Salvar Arquivos em Pastas Separadas", &c.cbxSalvarArqs);
  caixa(arq, "cbxPastaMensal", "Criar Pastas Mensalmente", &c.cbxPastaMensal);
  caixa(arq, "cbxAdicionaLiteral", "Adicionar Literal no nome das pastas", &c.cbxAdicionaLiteral);
  caixa(arq, "cbxEmissaoPathNFe", "Salvar Documento pelo campo Data de Emissão",
        &c.cbxEmissaoPathNFe);
  caixa(arq, "cbxSalvaPathEvento", "Salvar Arqs de Eventos", &c.cbxSalvaPathEvento);
  caixa(arq, "cbxSepararPorCNPJ", "Separar Arqs pelo CNPJ do Certificado", &c.cbxSepararPorCNPJ);
  caixa(arq, "cbxSepararPorModelo", "Separar Arqs pelo Modelo do Documento",
        &c.cbxSepararPorModelo);
  for (auto [titulo, nome, valor] :
       std::vector<std::tuple<const char*, const char*, std::string*>>{
           {"Pasta NFe", "edtPathNFe", &c.edtPathNFe},
           {"Pasta Cancelamento", "edtPathCan", &c.edtPathCan},
           {"Pasta CC-e", "edtPathCCe", &c.edtPathCCe},
           {"Pasta Inutilização", "edtPathInu", &c.edtPathInu},
           {"Pasta DPEC", "edtPathDPEC", &c.edtPathDPEC},
           {"Pasta Evento", "edtPathEvento", &c.edtPathEvento}}) {
    auto* linha = new QWidget;
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    QLineEdit* w = Edit(nome);
    edits.emplace_back(valor, w);
    auto* escolhe = new QPushButton(QStringLiteral("..."));
    std::string* v = valor;
    QObject::connect(escolhe, &QPushButton::clicked, &janela, [this, v] {
      Coleta();
      form.SelecionarPasta(*v);
      Carrega();
    });
    h->addWidget(w, 1);
    h->addWidget(escolhe);
    arq->addRow(QString::fromUtf8(titulo), linha);
  }

  QFormLayout* nfce = pagina_("NFC-e");
  caixa(nfce, "chkImprimirItem1Linha", "Imprimir item em uma linha", &c.chkImprimirItem1Linha);
  caixa(nfce, "chkDanfeResumido", "DANFC-e resumido", &c.chkDanfeResumido);
  caixa(nfce, "chkIgnorarTagsFormatacao", "Ignorar tags de formatação",
        &c.chkIgnorarTagsFormatacao);
  caixa(nfce, "chkImprimirDescAcresItem", "Imprimir desconto/acréscimo do item",
        &c.chkImprimirDescAcresItem);
  caixa(nfce, "chkViaConsumidor", "Via consumidor", &c.chkViaConsumidor);
  numero(nfce, "Espaço entre linhas", "seEspLinhas", &c.seEspLinhas, 0, 9999);
  numero(nfce, "Linhas entre cupons", "seLinhasPular", &c.seLinhasPular, 0, 9999);

  QFormLayout* email = pagina_("E-mail");
  edit(email, "SMTP", "smtp", &c.smtp);
  edit(email, "Porta", "porta", &c.porta);
  edit(email, "Usuário", "usuario", &c.usuario);
  edit(email, "Senha", "senha", &c.senha, true);
  edit(email, "Assunto", "assunto", &c.assunto);
  caixa(email, "exige_autenticacao", "Exige autenticação", &c.exige_autenticacao);
  caixa(email, "seguranca_ativada", "Segurança ativada", &c.seguranca_ativada);
  mensagem = new QPlainTextEdit;
  mensagem->setObjectName("mensagem");
  email->addRow(QStringLiteral("Mensagem"), mensagem);
  edit(email, "E-mail do contador", "email_contador", &c.email_contador);

  QFormLayout* nota = pagina_("Nota");
  numero(nota, "Próximo Número NF-e", "CurrencyEdit1", &c.CurrencyEdit1, 0, 999999999);
  edit(nota, "Série", "Edit2", &c.Edit2);
  numero(nota, "Próximo Número NFC-e", "CurrencyEdit2", &c.CurrencyEdit2, 0, 999999999);
  edit(nota, "Série NFC-e", "Edit4", &c.Edit4);
  for (const char* n : {"CurrencyEdit2", "Edit4"})
    if (auto* w = paginasConfig->widget(6)->findChild<QWidget*>(n)) w->setEnabled(false);
  auto* salvaNota = new QPushButton(QString::fromUtf8("Salvar alterações"));
  salvaNota->setObjectName("Button17");
  QObject::connect(salvaNota, &QPushButton::clicked, &janela, [this] {
    Coleta();
    form.Button17Click();
  });
  nota->addRow(salvaNota);
  QObject::connect(paginasConfig, &QTabWidget::currentChanged, &janela, [this](int i) {
    form.PaginaConfiguracao = i;
    if (i == 6) {
      form.TabSheet4Show();
      Carrega();
    }
  });

  layout->addWidget(paginasConfig, 1);
  auto* rodape = new QHBoxLayout;
  auto* salvar = new QPushButton(QString::fromUtf8("Salvar Configurações"));
  salvar->setObjectName("btnSalvarConfig");
  QObject::connect(salvar, &QPushButton::clicked, &janela, [this] {
    Coleta();
    form.btnSalvarConfigClick();
    Carrega();
  });
  auto* voltar = new QPushButton(QStringLiteral("Voltar"));
  voltar->setObjectName("btnVoltar");
  QObject::connect(voltar, &QPushButton::clicked, &janela, [this] { form.Voltar(); });
  rodape->addStretch();
  rodape->addWidget(salvar);
  rodape->addWidget(voltar);
  layout->addLayout(rodape);
  return pagina;
}

QWidget* TEnviarNotaEletronicaView::Impl::PaginaContabilidade() {
  auto* pagina = new QWidget;
  pagina->setObjectName("TabXMLContabilidade");
  auto* layout = new QVBoxLayout(pagina);
  layout->addWidget(new QLabel(QString::fromUtf8("Geração de arquivos XML para contabilidade")));
  auto* campos = new QFormLayout;
  TForm_EnviarNotaEletronica::TExportacaoContabil& c = form.contab;

  auto* pasta = new QLineEdit(QString::fromStdString(form.cfg.diretorio));
  pasta->setObjectName("diretorio");
  QObject::connect(pasta, &QLineEdit::textChanged, pasta,
                   [this](const QString& t) { form.cfg.diretorio = t.toStdString(); });
  auto* escolhe = new QPushButton(QStringLiteral("..."));
  escolhe->setObjectName("SpeedButton1");
  QObject::connect(escolhe, &QPushButton::clicked, pasta, [this, pasta] {
    form.SelecionarPasta(form.cfg.diretorio);
    pasta->setText(QString::fromStdString(form.cfg.diretorio));
  });
  auto* linhaPasta = new QHBoxLayout;
  linhaPasta->addWidget(pasta, 1);
  linhaPasta->addWidget(escolhe);
  campos->addRow(QString::fromUtf8("Diretório para arquivamento de registros XML do período"), linhaPasta);

  const auto data = [pagina](const char* nome, rtl::TDateTime& campo) {
    auto* d = new QDateEdit(pagina);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    const QDate base(1899, 12, 30);
    d->setDate(campo > 0 ? base.addDays(static_cast<qint64>(campo)) : QDate::currentDate());
    campo = static_cast<double>(base.daysTo(d->date()));
    QObject::connect(d, &QDateEdit::dateChanged, d, [&campo, base](const QDate& v) {
      campo = static_cast<double>(base.daysTo(v));
    });
    return d;
  };
  auto* periodo = new QHBoxLayout;
  periodo->addWidget(data("data1", c.data1));
  periodo->addWidget(new QLabel(QStringLiteral("a")));
  periodo->addWidget(data("data2", c.data2));
  campos->addRow(QString::fromUtf8("Período"), periodo);

  const auto numeroBox = [pagina](const char* nome, int& campo) {
    auto* n = new QSpinBox(pagina);
    n->setObjectName(nome);
    n->setRange(0, 999999999);
    n->setValue(campo);
    QObject::connect(n, &QSpinBox::valueChanged, n, [&campo](int v) { campo = v; });
    return n;
  };
  campos->addRow(QString::fromUtf8("Nota"), numeroBox("codNota", c.codNota));
  campos->addRow(QString::fromUtf8("Participante"), numeroBox("cliente", c.cliente));
  campos->addRow(QString::fromUtf8("Empresa"), numeroBox("empresa", c.empresa));

  const auto escolha = [pagina](const char* nome, std::vector<const char*> itens, int& campo) {
    auto* cb = new QComboBox(pagina);
    cb->setObjectName(nome);
    for (const char* i : itens) cb->addItem(QString::fromUtf8(i));
    cb->setCurrentIndex(campo);
    QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [&campo](int v) { campo = v; });
    return cb;
  };
  auto* tipo = escolha("RadioGroup1", {"Todas", "Entradas", "Saídas"}, c.RadioGroup1);
  campos->addRow(QStringLiteral("Tipo"), tipo);
  campos->addRow(QString::fromUtf8("Próprio / terceiro"),
                 escolha("proprioterceiro", {"Todos", "Proprio", "Terceiro"}, c.proprioterceiro));
  campos->addRow(QStringLiteral("Notas"),
                 escolha("RadioGroup2", {"Todas", "NFe", "M1", "D1", "CTRC", "NFCe", "CFe", "MDFe"},
                         c.RadioGroup2));
  campos->addRow(QString::fromUtf8("Situação"),
                 escolha("situacao",
                         {"Todas ", "Menos Canceladas", "Somente Canceladas", "Somente Denegadas",
                          "Somente Inutilizadas"},
                         c.situacao));
  auto* especificos = escolha("radioespecificos", {"Normal", "Export EBS"}, c.radioespecificos);
  QObject::connect(especificos, &QComboBox::currentIndexChanged, especificos,
                   [this] { form.radioespecificosClick(); });
  campos->addRow(QString::fromUtf8("Arquivos específicos"), especificos);
  const auto marca = [pagina](const char* nome, const char* texto, bool& campo) {
    auto* cb = new QCheckBox(QString::fromUtf8(texto), pagina);
    cb->setObjectName(nome);
    cb->setChecked(campo);
    QObject::connect(cb, &QCheckBox::toggled, cb, [&campo](bool v) { campo = v; });
    return cb;
  };
  campos->addRow(marca("CheckBox1", "Exportação para Questor", c.CheckBox1));
  campos->addRow(marca("CheckBox2", "Exportar PDF notas", c.CheckBox2));
  layout->addLayout(campos);

  form.OnContabilidade = [this, tipo] {
    tipo->setCurrentIndex(form.contab.RadioGroup1);
    tipo->setEnabled(form.contab.RadioGroup1Habilitado);
  };
  auto* rodape = new QHBoxLayout;
  auto* gerar = new QPushButton(QStringLiteral("Gerar"));
  gerar->setObjectName("Button4");
  QObject::connect(gerar, &QPushButton::clicked, &janela, [this] { form.Button4Click(); });
  auto* fechar = new QPushButton(QStringLiteral("Fechar"));
  fechar->setObjectName("Button5");
  QObject::connect(fechar, &QPushButton::clicked, &janela, [this] { form.Button5Click(); });
  rodape->addStretch();
  rodape->addWidget(gerar);
  rodape->addWidget(fechar);
  layout->addLayout(rodape);
  layout->addStretch();
  return pagina;
}

void TEnviarNotaEletronicaView::Impl::PintaStatus() {
  QPalette p = label13->palette();
  p.setColor(QPalette::WindowText,
             form.Label13EmVermelho ? QColor(0xff, 0x00, 0x00) : QColor(0x00, 0x00, 0x80));
  label13->setPalette(p);
}

void TEnviarNotaEletronicaView::Impl::PosicionaPainel() {
  const ui::TPanelModel& m = form.panelenviando;
  if (!m.Visible) {
    painel->hide();
    return;
  }
  const int largura = m.Width > 0 ? m.Width : 600, altura = m.Height > 0 ? m.Height : 220;
  painel->setGeometry((janela.width() - largura) / 2, (janela.height() - altura) / 2, largura,
                      altura);
  painel->show();
  painel->raise();
  painel->repaint();
}

void TEnviarNotaEletronicaView::Impl::MostraPaginas() {
  mudandoPagina = true;
  pagevisual->setCurrentIndex(form.Pagevisual);
  paginaAnterior = form.Pagevisual;
  pageControl2->setCurrentIndex(form.PageControl2);
  paginasConfig->setCurrentIndex(form.PaginaConfiguracao);
  mudandoPagina = false;
}

void TEnviarNotaEletronicaView::Impl::MostraXML() {
  rtl::TStringList texto;
  try {
    if (!form.WBResposta.empty()) texto.LoadFromFile(form.WBResposta);
  } catch (const std::exception&) {
    // The file went: the memo keeps the answer.
  }
  xmlResposta->setPlainText(Q(texto.Text()));
}

void TEnviarNotaEletronicaView::Impl::Carrega() {
  for (auto& [v, w] : combos) w->setCurrentIndex(*v);
  for (auto& [v, w] : caixas) w->setChecked(*v);
  for (auto& [v, w] : edits) w->setText(Q(*v));
  for (auto& [v, w] : numeros) w->setValue(*v);
  mensagem->setPlainText(Q(form.cfg.mensagem));
}

void TEnviarNotaEletronicaView::Impl::Coleta() {
  for (auto& [v, w] : combos) *v = w->currentIndex();
  for (auto& [v, w] : caixas) *v = w->isChecked();
  for (auto& [v, w] : edits) *v = S(w->text());
  for (auto& [v, w] : numeros) *v = w->value();
  form.cfg.mensagem = S(mensagem->toPlainText());
}

void TEnviarNotaEletronicaView::Impl::Monta() {
  TForm_EnviarNotaEletronica& f = form;
  janela.setObjectName("Form_EnviarNotaEletronica");
  janela.resize(980, 680);
  auto* layout = new QVBoxLayout(&janela);

  auto* cabecalho = new QHBoxLayout;
  for (auto [modelo, nome] : std::vector<std::pair<ui::TLabel*, const char*>>{
           {&f.lserie, "lserie"}, {&f.lnome, "lnome"}, {&f.ldata, "ldata"},
           {&f.lvalor, "lvalor"}, {&f.lsituacao, "lsituacao"}}) {
    auto* l = new QLabel;
    l->setObjectName(nome);
    ligacoes.push_back(ui::qt::BindLabel(*l, *modelo));
    cabecalho->addWidget(l);
  }
  contingencia = new QLabel(QString::fromUtf8("Em contingência"));
  contingencia->setObjectName("lContingencia");
  QPalette vermelho = contingencia->palette();
  vermelho.setColor(QPalette::WindowText, QColor(0xff, 0x00, 0x00));
  contingencia->setPalette(vermelho);
  cabecalho->addWidget(contingencia);
  cabecalho->addStretch();
  layout->addLayout(cabecalho);

  pagevisual = new QTabWidget;
  pagevisual->setObjectName("Pagevisual");
  pagevisual->setTabPosition(QTabWidget::East);
  pagevisual->addTab(PaginaEnvio(), QStringLiteral("Envio"));
  pagevisual->addTab(PaginaConfiguracao(), QString::fromUtf8("Configurações"));
  pagevisual->addTab(PaginaContabilidade(), QStringLiteral("Contabilidade"));
  QObject::connect(pagevisual, &QTabWidget::currentChanged, &janela, [this](int i) {
    if (mudandoPagina) return;
    if (i == 1) Carrega();
    if (!form.PagevisualChanging(i)) {
      mudandoPagina = true;
      pagevisual->setCurrentIndex(paginaAnterior);
      mudandoPagina = false;
      return;
    }
    paginaAnterior = i;
  });
  layout->addWidget(pagevisual, 1);

  // The sending panel, over the pages.
  painel = new QFrame(&janela);
  painel->setObjectName("panelenviando");
  painel->setFrameShape(QFrame::Box);
  painel->setAutoFillBackground(true);
  auto* lp = new QVBoxLayout(painel);
  label13 = new QLabel;
  label13->setObjectName("Label13");
  label13->setWordWrap(true);
  QFont negrito = label13->font();
  negrito.setBold(true);
  label13->setFont(negrito);
  ligacoes.push_back(ui::qt::BindLabel(*label13, f.Label13));
  auto* lerro = new QLabel;
  lerro->setObjectName("lerronota");
  lerro->setWordWrap(true);
  lerro->setFont(negrito);
  lerro->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ligacoes.push_back(ui::qt::BindLabel(*lerro, f.lerronota));
  auto* fechaPainel = new QPushButton(QStringLiteral("Fechar"));
  fechaPainel->setObjectName("Button11");
  QObject::connect(fechaPainel, &QPushButton::clicked, &janela, [&f] { f.Button11Click(); });
  lp->addWidget(label13);
  lp->addWidget(lerro, 1);
  lp->addWidget(fechaPainel, 0, Qt::AlignRight);
  painel->hide();

  // The status line's colour is a plain field of the form: repainted with the caption.
  f.Label13.OnChange = [this, anterior = f.Label13.OnChange] {
    if (anterior) anterior();
    PintaStatus();
  };
  f.panelenviando.OnChange = [this] { PosicionaPainel(); };
  f.OnPaginas = [this] { MostraPaginas(); };
  f.OnXMLResposta = [this] { MostraXML(); };
  onCloseAnterior = f.OnClose;
  f.OnClose = [this] {
    if (onCloseAnterior) onCloseAnterior();
    janela.Encerra();
  };
}

TEnviarNotaEletronicaView::TEnviarNotaEletronicaView(TForm_EnviarNotaEletronica& form)
    : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
}

TEnviarNotaEletronicaView::~TEnviarNotaEletronicaView() {
  TForm_EnviarNotaEletronica& f = impl_->form;
  f.OnClose = std::move(impl_->onCloseAnterior);
  f.OnPaginas = nullptr;
  f.OnContabilidade = nullptr;
  f.OnXMLResposta = nullptr;
  f.panelenviando.OnChange = nullptr;
  f.Label13.OnChange = nullptr;
  for (auto& [modelo, botao] : impl_->botoes) modelo->OnChange = nullptr;
}

void TEnviarNotaEletronicaView::Executa() {
  Impl& i = *impl_;
  TForm_EnviarNotaEletronica& f = i.form;
  if (f.Fechado()) return;
  i.janela.setWindowTitle(Q(f.Caption));
  i.contingencia->setVisible(f.LabelContingenciaVisivel);
  i.chave->setEnabled(f.ChaveHabilitada);
  i.painelBotoes->setEnabled(f.Panel3Habilitado);
  i.Carrega();
  i.MostraPaginas();
  i.PintaStatus();
  ui::qt::TTimerDriver timer1(f.Timer1);
  // The first activation runs once the window is up (the automatic send or voiding).
  QTimer::singleShot(0, &i.janela, [&i, &f] {
    f.FormActivate();
    i.painelBotoes->setEnabled(f.Panel3Habilitado);
  });
  i.janela.exec();
}

void TEnviarNotaEletronicaView::ColetaConfiguracao() { impl_->Coleta(); }
void TEnviarNotaEletronicaView::MostraConfiguracao() { impl_->Carrega(); }

QDialog& TEnviarNotaEletronicaView::Janela() { return impl_->janela; }

bool TComplementosConsoleQt::MostraModal(emission::TForm_EnviarNotaEletronica& form) {
  TEnviarNotaEletronicaView view(form);
  form.FormShow();
  view.Executa();
  return true;
}

std::string TComplementosConsoleQt::SelecionaArquivoXML(const std::string& titulo,
                                                        const std::string& pastaInicial) {
  return S(QFileDialog::getOpenFileName(
      nullptr, Q(titulo), Q(pastaInicial),
      QStringLiteral("Arquivos NFE (*-nfe.XML *-nfe.xml);;Arquivos XML (*.XML *.xml);;"
                     "Todos os Arquivos (*)")));
}

bool TComplementosConsoleQt::SelecionaPasta(std::string& pasta) {
  const QString escolhida =
      QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Selecione a pasta"), Q(pasta));
  if (escolhida.isEmpty()) return false;
  pasta = S(escolhida) + "/";
  return true;
}

bool TComplementosConsoleQt::SelecionaCertificado(std::string& arquivo) {
  const QString escolhido = QFileDialog::getOpenFileName(
      nullptr, QString::fromUtf8("Selecione o certificado digital"), QString(),
      QStringLiteral("Certificados PFX (*.pfx *.p12);;Todos os Arquivos (*)"));
  if (escolhido.isEmpty()) return false;
  arquivo = S(escolhido);
  return true;
}

}  // namespace monitor
