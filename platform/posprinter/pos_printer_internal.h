// The port interface the driver writes to, and its factory. Only for platform/posprinter.
#pragma once

#include <memory>
#include <string>

#include "platform/posprinter/pos_printer.h"

namespace posprinter {

class TRUViPosPrinter::IPorta {
public:
  virtual ~IPorta() = default;
  // All the bytes, or EPosPrinter with the cause.
  virtual void Gravar(const std::string& bytes) = 0;
};

// The port named by `porta` (see pos_printer.h), opened; EPosPrinter when it cannot be.
std::unique_ptr<TRUViPosPrinter::IPorta> AbrirPorta(const std::string& porta, int velocidade,
                                                    int timeout);

// The byte of a code point in the code page, 0 when the page has none.
unsigned char ByteDaPagina(TPosPaginaCodigo pagina, char32_t cp);

}  // namespace posprinter
