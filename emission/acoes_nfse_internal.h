// What the NFS-e action files share (acoes_nfse*.cpp); not for other modules.
#pragma once

#include <string>

namespace db {
class TDataSet;
}

namespace emission::nfsei {

// A column of the open dataset's current row; "" / 0 when closed, empty or missing.
std::string Texto(const db::TDataSet& d, const char* campo);
double Numero(const db::TDataSet& d, const char* campo);
int Inteiro(const db::TDataSet& d, const char* campo);

// "#,##0.00" with the Brazilian separators.
std::string Moeda(double v);

// The company's layout setting says the national road (TCad's parametros_nota.layout, else
// CADNFE's).
bool PadraoNacional();

// A box for the operator that also reaches the caller's text: an unshown run keeps it in
// the triple, and the scripted interface logs it.
void Aviso(const std::string& texto, std::string& mensagem);

}  // namespace emission::nfsei
