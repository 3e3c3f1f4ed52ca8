#include "common/filtro_consulta.h"

#include "common/atividade.h"
#include "common/cadastro.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/formulario.h"

namespace common {

namespace {

// A column of our code, plain or qualified by its table or alias ("p.nome").
const std::string& Coluna(const std::string& nome) {
  const auto ponto = nome.find('.');
  if (ponto == std::string::npos) {
    ValidaIdentificadorSQL(nome);
  } else {
    ValidaIdentificadorSQL(nome.substr(0, ponto));
    ValidaIdentificadorSQL(nome.substr(ponto + 1));
  }
  return nome;
}

bool DataDada(const std::string& d) { return !d.empty() && d != ui::kDataVazia; }

struct TMontado {
  std::string Texto;
  TParametrosSQL Parametros;
};

int EmpresaMatriz() {
  return ExecutaSQLInteiro("select empresa_matriz from parametros where empresa = :empresa limit 1",
                           "C", {{"empresa", Cad()._empresa}});
}

TMontado Monta(const TFiltroConsulta& f, const ui::TFormulario* tela, bool pesquisa) {
  TMontado m;
  std::string tabela = f.Tabela;
  if (tabela.empty()) {
    if (!tela) throw rtl::Exception("Tabela da consulta não informada");
    tabela = TabelaDaTela(*tela);
  }
  ValidaIdentificadorSQL(tabela);
  std::string& s = m.Texto;
  s = f.SqlBase;
  if (f.CondicaoPropria == "S")
    s += " where " + tabela + "." + (pesquisa ? std::string("codigo") : Coluna(f.CampoChave)) + " <> 0";

  if (DataDada(f.DataDe)) {
    const rtl::TDateTime d = rtl::StrToDateTime(f.DataDe);
    s += " and " + Coluna(f.CampoData) + " >= :qv_data_de";
    m.Parametros.emplace_back("qv_data_de", TValorSQL::Data(d));
  }
  if (DataDada(f.DataAte)) {
    const rtl::TDateTime d = rtl::StrToDateTime(f.DataAte);
    s += " and " + Coluna(f.CampoData) + " <= :qv_data_ate";
    m.Parametros.emplace_back("qv_data_ate", TValorSQL::Data(d));
  }
  const std::string chave = rtl::Trim(f.Chave);
  if (!chave.empty() && rtl::StrIsNumber(chave) && chave != "0")
    s += " and " + tabela + "." + Coluna(f.CampoChave) + " = " + rtl::IntToStr(rtl::StrToInt64(chave));

  if (!f.Pesquisa.empty()) {
    std::vector<std::string> colunas;
    for (const std::string* c : {&f.Campo1, &f.Campo2, &f.Campo3})
      if (!rtl::Trim(*c).empty()) colunas.push_back(rtl::Trim(*c));
    if (pesquisa) {
      if (!rtl::Trim(f.CamposExtras).empty()) colunas.push_back(rtl::Trim(f.CamposExtras));
    } else {
      for (const std::string& c : rtl::SplitString(f.CamposExtras, ","))
        if (!rtl::Trim(c).empty()) colunas.push_back(rtl::Trim(c));
    }
    std::string grupo;
    for (const std::string& c : colunas) grupo += (grupo.empty() ? "" : " or ") + Coluna(c) + " like :qv_pesquisa";
    if (pesquisa && !f.AlternativaExtra.empty())
      grupo += (grupo.empty() ? "" : " or ") + f.AlternativaExtra;
    if (!grupo.empty()) {
      s += " and (" + grupo + ")";
      m.Parametros.emplace_back("qv_pesquisa", "%" + f.Pesquisa + "%");
    }
  }
  if (pesquisa) s += f.ClausulaExtra;

  if (f.FiltraEmpresa) {
    const bool sempre = pesquisa && (tabela == "r" || tabela == "p");
    if (sempre || Cad()._empresa != EmpresaMatriz()) {
      s += " and " + tabela + ".empresa = :qv_empresa";
      m.Parametros.emplace_back("qv_empresa", Cad()._empresa);
    }
  }
  if (!f.Ordem.empty()) {
    s += " order by " + f.Ordem;
    if (pesquisa) {
      // A limit only when the setting is a whole number above 0: anything else would
      // break the statement or paste the setting's text into it.
      int64_t limite = 0;
      if (rtl::TryStrToInt64(rtl::Trim(LeParametrizacao("LIMITE_PESQUISA", 0)), limite) && limite > 0)
        s += " limit " + rtl::IntToStr(limite);
    }
  }
  return m;
}

void Abre(db::TQuery& q, const TMontado& m) {
  q.Close();
  q.SetSQL(m.Texto);
  for (const auto& [nome, valor] : m.Parametros) valor.BindTo(q.ParamByName(nome));
  q.Open();
}

bool ConexaoPerdida(const std::string& msg) {
  return rtl::ContainsStr(msg, "has gone away") || rtl::ContainsStr(msg, "connect to MySQL server on") ||
         rtl::ContainsStr(msg, "Lost connection to MySQL server during query");
}

}  // namespace

void FiltraConsulta(const TFiltroConsulta& filtro, const ui::TFormulario* tela, db::TQuery& consulta) {
  TMontado m;
  consulta.DisableControls();
  try {
    m = Monta(filtro, tela, false);
    Abre(consulta, m);
  } catch (const rtl::EAbort&) {
    consulta.EnableControls();
    throw;
  } catch (const rtl::Exception& e) {
    consulta.EnableControls();
    MensagemFalha("Ocorreu o erro : \r\n" + e.Message + "\r\n" +
                  (m.Texto.empty() ? filtro.SqlBase : m.Texto));
    rtl::Abort();
  }
  consulta.EnableControls();
}

void PesquisaConsulta(const TFiltroConsulta& filtro, const ui::TFormulario* tela, db::TQuery& consulta) {
  TMontado m;
  try {
    m = Monta(filtro, tela, true);
    if (filtro.GravaLog) RegistraLog("LOG SQL", "A", m.Texto);
    Abre(consulta, m);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    if (ConexaoPerdida(e.Message)) throw rtl::Exception(e.Message);
    MensagemFalha("Ocorreu o erro : \r\n" + e.Message + "\r\n" +
                  (m.Texto.empty() ? filtro.SqlBase : m.Texto));
    rtl::Abort();
  }
}

}  // namespace common
