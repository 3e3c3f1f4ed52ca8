#include "erp/base/form_lista_multipla_escolha.h"

#include <algorithm>

#include "common/dados.h"
#include "common/dialogos.h"
#include "platform/db/query.h"
#include "platform/rtl/strings.h"

namespace erp {

namespace {

bool NumeroInteiro(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TForm_listaMultiplaescolha::TForm_listaMultiplaescolha() {
  Caption = "Lista de multipla escolha";
  Name = "Form_listaMultiplaescolha";
}

bool TForm_listaMultiplaescolha::Selecionado(const std::string& codigo) const {
  return std::find(selecionados.begin(), selecionados.end(), codigo) != selecionados.end();
}

void TForm_listaMultiplaescolha::Abre(const std::string& sql) {
  // The SQL is the calling screen's own text, never typed by the user.
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(sql);
  q.Open();
  linhas.clear();
  for (q.First(); !q.Eof(); q.Next())
    linhas.push_back({q.FieldByName("codigo").AsString(), q.FieldByName("descricao").AsString()});
}

void TForm_listaMultiplaescolha::FormShow() {
  mostraInativos = false;
  Abre(Campo("SqlAtivos"));
  pesquisa.clear();
  selecionados.clear();
  for (const std::string& parte : rtl::SplitString(Campo("Listadecodigos"), ",")) {
    const std::string c = rtl::Trim(parte);
    if (!c.empty() && !Selecionado(c)) selecionados.push_back(c);
  }
  AplicaFiltro();
}

void TForm_listaMultiplaescolha::GuardaSelecao() {
  for (size_t i : mostradas) {
    const TLinha& l = linhas[i];
    const auto it = std::find(selecionados.begin(), selecionados.end(), l.codigo);
    if (l.marcada && it == selecionados.end()) selecionados.push_back(l.codigo);
    if (!l.marcada && it != selecionados.end()) selecionados.erase(it);
  }
}

void TForm_listaMultiplaescolha::RestauraSelecao() {
  for (TLinha& l : linhas) l.marcada = false;
  for (size_t i : mostradas) linhas[i].marcada = Selecionado(linhas[i].codigo);
}

void TForm_listaMultiplaescolha::AplicaFiltro() {
  const std::string texto = rtl::AnsiUpperCase(rtl::Trim(pesquisa));
  mostradas.clear();
  for (size_t i = 0; i < linhas.size(); ++i) {
    const bool mostra = texto.empty() ||
                        rtl::AnsiUpperCase(linhas[i].descricao).find(texto) != std::string::npos ||
                        (NumeroInteiro(texto) && linhas[i].codigo.find(texto) != std::string::npos);
    if (mostra) mostradas.push_back(i);
  }
  RestauraSelecao();
}

void TForm_listaMultiplaescolha::RemoveSelecionadosAusentes() {
  std::erase_if(selecionados, [this](const std::string& c) {
    return std::none_of(linhas.begin(), linhas.end(), [&](const TLinha& l) { return l.codigo == c; });
  });
}

void TForm_listaMultiplaescolha::pesquisaChange(const std::string& texto) {
  GuardaSelecao();
  pesquisa = texto;
  AplicaFiltro();
}

void TForm_listaMultiplaescolha::mostraInativosClick(bool marcado) {
  GuardaSelecao();
  mostraInativos = marcado;
  const std::string inativos = Campo("SqlInativos"), ativos = Campo("SqlAtivos");
  if (marcado && !inativos.empty()) Abre(inativos);
  else if (!ativos.empty()) Abre(ativos);
  RemoveSelecionadosAusentes();
  AplicaFiltro();
}

void TForm_listaMultiplaescolha::Marca(size_t i, bool marcada) {
  if (i < mostradas.size()) linhas[mostradas[i]].marcada = marcada;
}

void TForm_listaMultiplaescolha::MarcaTodas(bool marcada) {
  for (size_t i : mostradas) linhas[i].marcada = marcada;
}

bool TForm_listaMultiplaescolha::Button2Click() {
  GuardaSelecao();
  if (selecionados.empty()) {
    common::MensagemAlerta("Não foram selecionados nenhum registro.");
    return false;
  }
  std::string lista;
  for (const std::string& c : selecionados) lista += (lista.empty() ? "" : ",") + c;
  SetCampo("Listadecodigos", lista);
  return true;
}

int TForm_listaMultiplaescolha::ShowModal() {
  FormShow();
  if (OnExibe) return OnExibe(*this);
  return OnShowModal ? OnShowModal(*this) : 0;
}

}  // namespace erp
