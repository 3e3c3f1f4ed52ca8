#include "common/telas.h"

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/formulario.h"
#include "platform/ui/menu.h"
#include "platform/ui/telas.h"

namespace common {

namespace {

// A screen created for one call: released and purged however the call ends.
class TTelaDaChamada {
public:
  explicit TTelaDaChamada(ui::TTela* t) : t_(t) {}
  ~TTelaDaChamada() {
    if (t_) {
      t_->Release();
      ui::Telas().Purga();
    }
  }
  TTelaDaChamada(const TTelaDaChamada&) = delete;
  TTelaDaChamada& operator=(const TTelaDaChamada&) = delete;
  ui::TTela* operator->() const { return t_; }
  explicit operator bool() const { return t_ != nullptr; }

private:
  ui::TTela* t_;
};

ui::TTela* CriaNomeada(const std::string& nome, int tag) {
  ui::Telas().Purga();
  ui::TTela* t = ui::Telas().Cria("T" + nome);
  if (!t) return nullptr;
  t->Name = nome;
  t->Tag = tag;
  return t;
}

void DevolveCodigo(const ui::TTela& t, ui::TControle* codigo) {
  if (codigo && t.Tag > 0) {
    codigo->Valor = t.Tag;
    codigo->Changed();
  }
}

void ChamaModal(const std::string& nome, ui::TControle* codigo, int valor, bool reusaAberta) {
  try {
    ui::Telas().Purga();
    if (ui::TTela* aberta = ui::Telas().Aberta(nome); aberta && !aberta->MdiChild()) {
      if (!reusaAberta) {
        aberta->ShowModal();
        return;
      }
      TTelaDaChamada t(aberta);
      t->Tag = valor;
      t->ShowModal();
      DevolveCodigo(*aberta, codigo);
      return;
    }
    TTelaDaChamada t(CriaNomeada(nome, valor));
    if (!t) return;
    t->ShowModal();
    DevolveCodigo(*t.operator->(), codigo);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception&) {
    // A pick list that fails to open leaves the caller's edit as it was.
  }
}

}  // namespace

bool VerificaRestricaoTela(const std::string& tela) {
  TCad& cad = Cad();
  if (cad._supervisor == "S") return true;
  const int n = ExecutaSQLInteiro(
      "select count(*) from restricoes where nome = :nome and perfil = :perfil", "C",
      {{"nome", rtl::AnsiUpperCase(tela)}, {"perfil", cad._perfil}});
  if (n == 0) return true;
  MensagemAlerta("Atenção! Você não tem permissão de abrir a tela: " + tela);
  return false;
}

bool ChamaTela(const std::string& nome, ui::TTela* chamador, bool mdi) {
  if (!VerificaRestricaoTela(nome)) return false;
  ui::Telas().Purga();
  if (ui::TTela* aberta = ui::Telas().Aberta(nome)) {
    aberta->Show();
    return true;
  }
  ui::TTela* t = nullptr;
  try {
    t = ui::Telas().Cria("T" + nome, chamador);
    if (!t) return false;
    t->Name = nome;
    if (t->Tag == 0) t->Tag = 1;
    if (mdi && t->Tag != -1) t->MakeMdiChild();
    const bool semDeslocamento = nome == "form_movimentocaixa" || nome == "form_movimentoconta";
    if (!semDeslocamento && !t->MdiChild() && t->Tag != -1 && chamador) {
      t->Left = chamador->Left + 30;
      t->Top = chamador->Top + 9;
    }
    if (!t->MdiChild()) t->ShowModal();
    return true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    // A screen that failed to show is not left behind half made.
    ui::Telas().Libera(t);
    throw rtl::Exception("Erro ao chamar tela: " + nome + " Erro: " + e.Message);
  }
}

void ChamaTelaModal(const std::string& nome, ui::TTela*, ui::TControle* codigo, int valor) {
  ChamaModal(nome, codigo, valor, false);
}

int ChamaTelaModal(const std::string& nome, int valor) {
  ui::TControle codigo("codigo", ui::TTipoControle::tcMoeda);
  ChamaModal(nome, &codigo, valor, false);
  return static_cast<int>(codigo.Valor);
}

void ChamaTelaSelecao(const std::string& nome, ui::TTela*, ui::TControle* codigo, int valor) {
  ChamaModal(nome, codigo, valor, true);
}

void ChamaTelaPesquisa(const std::string& classe, ui::TControle* codigo) {
  ui::Telas().Purga();
  TTelaDaChamada t(ui::Telas().Cria(classe));
  if (!t) return;
  t->Tag = 2;
  t->ShowModal();
  DevolveCodigo(*t.operator->(), codigo);
}

int EscolheVeiculo(int cliente) {
  TTelaDaChamada t(CriaNomeada("Form_Veiculo", 2));
  if (!t) return 0;
  t->SetCampo("_cliente", cliente);
  t->ShowModal();
  return t->Tag > 0 ? t->Tag : 0;
}

std::string EscolheMultiplos(const std::string& sqlAtivos, const std::string& codigos,
                             const std::string& sqlInativos) {
  TTelaDaChamada t(CriaNomeada("Form_listaMultiplaescolha", 0));
  if (!t) return codigos;
  t->SetCampo("SqlAtivos", sqlAtivos);
  t->SetCampo("SqlInativos", sqlInativos);
  t->SetCampo("Listadecodigos", codigos);
  t->ShowModal();
  return t->Campo("Listadecodigos");
}

bool AbreDescontoItens(ui::TTela*, const std::string& tabela, const std::string& campoChave,
                       int movimento, db::TDataSet& itens, const std::string& utilizaMetro) {
  TTelaDaChamada t(CriaNomeada("Form_descontoitens", 0));
  if (!t) return false;
  t->SetCampo("tabela", tabela);
  t->SetCampo("campo_chave", campoChave);
  t->SetCampo("movimento", movimento);
  t->SetCampo("utiliza_metro", utilizaMetro);
  t->SetObjeto("DataSource1", &itens);
  t->ShowModal();
  return t->Campo("ok") == "S";
}

int AbrePagamentoPix(int conta, int pedido, int cliente, const std::string& nomeCliente,
                     const std::string& cpf, double data, const std::string& tipo, double total,
                     std::string& txId, std::string& e2e, std::string& copiaCola) {
  TTelaDaChamada t(CriaNomeada("Form_PagamentoPix", 0));
  if (!t) return 0;
  t->SetCampo("conta", conta);
  t->SetCampo("pedido", pedido);
  t->SetCampo("cliente", cliente);
  t->SetCampo("nomecliente", nomeCliente);
  t->SetCampo("cpf", cpf);
  t->SetCampo("data", rtl::FormatDateTime("yyyy-mm-dd", data));
  t->SetCampo("tipo", tipo);
  t->SetCampoFloat("total", total);
  t->ShowModal();
  txId = t->Campo("txid");
  e2e = t->Campo("e2e");
  copiaCola = t->Campo("copiacola");
  return t->CampoInteiro("status");
}

void AbreImpressosISO(const std::string& tipo, int codigo) {
  TTelaDaChamada t(CriaNomeada("Form_ImpressosISO", 0));
  if (!t) return;
  t->SetCampo("tipo", tipo);
  t->SetCampo("codigo", codigo);
  t->ShowModal();
}

void ImprimeRecibo(const std::string&, const std::string&, bool, const std::string&) {
  throw rtl::Exception("Impressão de recibo não disponível.");
}

void CarregaMenuServidores(ui::TMenuItem& modelo) {
  db::TQuery q(&Cad().erp);
  q.SetSQL("select codigo, descricao from servidores order by codigo");
  q.Open();
  if (q.IsEmpty()) return;
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    ui::TMenuItem& item = modelo.Add();
    item.Name = "SERVIDOR" + std::to_string(i);
    item.Caption = q.FieldByName("descricao").AsString();
    item.Tag = q.FieldByName("codigo").AsInteger();
    item.OnClick = modelo.OnClick;
  }
  modelo.OnClick = nullptr;
}

void EditaRelatorio(const std::string& codigo, const std::string& pastaPrograma) {
  TCad& cad = Cad();
  if (!VerificaDireito("PODE EDITAR RELATORIO", cad._usuario, cad._perfil, true)) return;
  // The code names a file: only a whole number may.
  if (!rtl::StrIsNumber(codigo)) throw rtl::Exception("Código de relatório inválido: " + codigo);
  db::TQuery& q = cad.Query(10);
  q.Close();
  q.SetSQL("select codigo, relatorio from relatorios where codigo = :codigo");
  q.ParamByName("codigo").SetAsString(codigo);
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    throw rtl::Exception("Relatório " + codigo + " não encontrado.");
  }
  const std::string pasta =
      (pastaPrograma.empty() ? rtl::ProgramPath() : rtl::IncludeTrailingPathDelimiter(pastaPrograma)) +
      "temp/";
  const std::string arquivo = pasta + codigo + ".xml";
  struct TApaga {
    std::string a;
    ~TApaga() { rtl::DeleteFile(a); }
  } apaga{arquivo};
  rtl::ForceDirectories(pasta);
  rtl::WriteFileBytes(arquivo, q.FieldByName("relatorio").AsBytes());
  q.Close();

  TTelaDaChamada t(CriaNomeada("Form_EditorRelatorio", 0));
  if (!t) throw rtl::Exception("Editor de relatórios não disponível.");
  t->Caption = "Relatório " + codigo;
  t->SetCampo("arquivo", arquivo);
  t->ShowModal();

  ExecutaSQL("update relatorios set relatorio = :relatorio where codigo = :codigo", "E",
             {{"relatorio", rtl::ReadFileBytes(arquivo)}, {"codigo", rtl::StrToInt(codigo)}});
  MensagemInformacao("Relatório salvo com sucesso!");
}

}  // namespace common
